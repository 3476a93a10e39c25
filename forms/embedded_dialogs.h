// The JSON texts of resources/dialogs, compiled in by the build
// (cmake/EmbedDialogs.cmake writes the definition).
#pragma once

#include <span>
#include <string_view>

namespace vertora {

struct EmbeddedDialogSource {
  int id;                    // the template's "id"
  std::string_view name;     // file name, for messages
  std::string_view caption;  // the template's "caption", "" when it has none
  std::string_view json;
};

// In ascending id order.
std::span<const EmbeddedDialogSource> EmbeddedDialogSources();

}  // namespace vertora
