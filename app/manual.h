// The manual of every form, made from the forms themselves: what each is for,
// its inputs and their rules, its results with their formulas, the guards and
// messages, and a worked example. The help window shows these pages and
// `vertora-calc --manual DIR` writes them as files, so the two never differ.
#pragma once

#include <string>
#include <string_view>

namespace vertora {

// The file name of a form's page: "ROA_3_2.html".
std::string ManualPageName(std::string_view className);

// A form's page as a whole HTML document (UTF-8); empty for an unknown form.
// Links to other pages use their ManualPageName; "index.html" is the index.
std::string ManualPageHtml(std::string_view className);

// The index: every form by its caption, grouped as the selector groups them,
// each linked to its page.
std::string ManualIndexHtml();

}  // namespace vertora
