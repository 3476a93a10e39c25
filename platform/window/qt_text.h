// Texts of the calculator logic (UTF-16) as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace vertora {

inline QString ToQt(std::u16string_view text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace vertora
