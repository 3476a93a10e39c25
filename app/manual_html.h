// What every page of the manual shares: escaping, the document around a
// body, its small style that follows the reader's light or dark scheme.
#pragma once

#include <string>
#include <string_view>

#include "report/html_text.h"

namespace vertora {

inline constexpr std::string_view kManualIndexName = "index.html";

// A whole HTML5 document in UTF-8: `title` escaped, `body` as given, and
// `script` (trusted, may be empty) at the end of the body.
std::string ManualDocument(std::string_view title, const std::string& body,
                           std::string_view script = {});

}  // namespace vertora
