/*
 * Wraps any manual page body in one full HTML5 document. The document gets the escaped title, a
 * viewport meta tag, and the inline kStyle sheet, whose system colour keywords follow the reader's
 * light or dark scheme. It also gets an optional script. Every manual page calls ManualDocument,
 * so all pages share the same head and look.
 */
#include "app/manual_html.h"

namespace vertora {
namespace {

// Readable without it; with it, the system's colours in either scheme.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light dark; }
body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em;
       line-height: 1.45; background: Canvas; color: CanvasText; }
table { border-collapse: collapse; margin: 0.5em 0 1em; }
th, td { border: 1px solid #8888; padding: 0.25em 0.5em; text-align: left;
         vertical-align: top; }
th { background: #8882; }
code, .formula { font-family: monospace; }
.rule, .format { white-space: nowrap; }
nav { margin: 0.5em 0; }
ul.forms li { margin: 0.3em 0; }
.about { color: GrayText; }
@media (prefers-color-scheme: dark) { a { color: #8ab4f8; } a:visited { color: #c58af9; } }
)";

}  // namespace

std::string ManualDocument(std::string_view title, const std::string& body,
                           std::string_view script) {
  // The body is added unescaped, so the caller must already have escaped every text inside it.
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      HtmlEscaped(title) + "</title>\n<style>" + std::string(kStyle) +
      "</style>\n</head>\n<body>\n" + body;
  // An empty script adds no tag at all. The script sits after the body so that elements it looks
  // up, such as the index's search box, already exist when it runs.
  if (!script.empty()) page += "<script>" + std::string(script) + "</script>\n";
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace vertora
