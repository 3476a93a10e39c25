// Text put into HTML: the one escaping every HTML the program writes uses
// (the manual's pages, cells copied from a schedule).
#pragma once

#include <string>
#include <string_view>

namespace vertora {

// Text made safe for HTML content and attribute values.
std::string HtmlEscaped(std::string_view text);

}  // namespace vertora
