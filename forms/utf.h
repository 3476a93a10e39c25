// Conversions between the UTF-16 texts of the dialogs and UTF-8 at the
// edges (JSON, command line, files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vertora {

// Converts UTF-8 to UTF-16; nullopt when the bytes are not valid UTF-8
// (overlong forms, surrogates and truncated sequences included).
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

// Converts UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Shorthand for texts known to be valid, such as literals in tables.
inline std::u16string U16(std::string_view utf8) {
  return Utf8ToUtf16(utf8).value_or(u"\uFFFD");
}

}  // namespace vertora
