/*
 * Builds plain HTML manual pages from the registry. ManualPageHtml lists one form's caption and
 * the names of its inputs. ManualIndexHtml links every form in AllForms order. Both wrap their
 * body with Document, which adds the title and page frame, and every text taken from a form goes
 * through Escaped first.
 */
#include "app/manual.h"

#include "app/catalogue.h"
#include "forms/calculator_form.h"

namespace vertora {
namespace {

// Replaces the four characters that could open a tag, start an entity or end a double-quoted
// attribute, so "A<B" becomes "A&lt;B". All other bytes pass through unchanged.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Only the title is escaped. The body goes in as given, so callers must escape its text first.
std::string Document(std::string_view title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
         Escaped(title) + "</title></head>\n<body>\n" + body + "</body></html>\n";
}

}  // namespace

std::string ManualPageName(std::string_view className) {
  return std::string(className) + ".html";
}

// Returns an empty string for a class the registry does not know. Inputs are listed section by
// section, and an input shared by several sections is listed once for each.
std::string ManualPageHtml(std::string_view className) {
  const FormSpec* form = FindForm(className);
  if (form == nullptr) return {};
  std::string body = "<h1>" + Escaped(form->caption) + "</h1>\n<ul>\n";
  for (const Section& section : form->sections) {
    for (const Input& input : section.inputs) {
      body += "<li>" + Escaped(input.name) + "</li>\n";
    }
  }
  body += "</ul>\n<p><a href=\"index.html\">Contents</a></p>\n";
  return Document(form->caption, body);
}

std::string ManualIndexHtml() {
  std::string body = "<h1>Vertora forms</h1>\n<ul>\n";
  for (const FormSpec* form : AllForms()) {
    body += "<li><a href=\"" + ManualPageName(form->className) + "\">" + Escaped(form->caption) +
            "</a></li>\n";
  }
  body += "</ul>\n";
  return Document("Vertora forms", body);
}

}  // namespace vertora
