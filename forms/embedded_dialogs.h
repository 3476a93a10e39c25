// The JSON texts of resources/dialogs, compiled in by the build
// (cmake/EmbedDialogs.cmake writes the definition).
#pragma once

#include <span>
#include <string_view>

namespace vertora {

struct EmbeddedDialogSource {
  std::string_view name;  // file name, for messages
  std::string_view json;
};

std::span<const EmbeddedDialogSource> EmbeddedDialogSources();

}  // namespace vertora
