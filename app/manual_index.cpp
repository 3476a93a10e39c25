// The manual's contents: every form by its caption, grouped under the
// selector's tabs as the selector lists them, with a search box.
#include <string>

#include "app/catalogue.h"
#include "app/form_help.h"
#include "app/manual.h"
#include "app/manual_html.h"
#include "app/selection_pages.h"
#include "forms/utf.h"
#include "investment/investment_forms.h"

namespace vertora {
namespace {

// Hides the forms whose caption and description lack every word typed.
constexpr std::string_view kFilterScript = R"(
const search = document.getElementById('search');
search.addEventListener('input', () => {
  const words = search.value.toLowerCase().split(/\s+/).filter(w => w);
  for (const item of document.querySelectorAll('ul.forms li')) {
    const text = item.textContent.toLowerCase();
    item.hidden = !words.every(w => text.includes(w));
  }
  for (const group of document.querySelectorAll('section.group')) {
    group.hidden = !group.querySelector('li:not([hidden])');
  }
});
)";

// The purpose's first sentence.
std::string_view Summary(std::string_view purpose) {
  const auto end = purpose.find(". ");
  return end == std::string_view::npos ? purpose : purpose.substr(0, end + 1);
}

std::string Item(const FormSpec& form) {
  const FormHelp* help = HelpOf(form);
  std::string item = "<li><a href=\"" + HtmlEscaped(ManualPageName(form.className)) + "\">" +
                     HtmlEscaped(form.caption) + "</a>";
  if (help != nullptr) item += " — " + HtmlEscaped(Summary(help->purpose));
  return item + "</li>\n";
}

}  // namespace

std::string ManualIndexHtml() {
  std::string body =
      "<h1>Vertora: the manual of every form</h1>\n"
      "<p>Each page says what a form is for, what figure each field wants and the rule it "
      "must follow, how every result is found, when a result shows NaN, the messages the "
      "form can show, and a worked example.</p>\n"
      "<p><label for=\"search\">Search: </label><input type=\"search\" id=\"search\" "
      "placeholder=\"caption or description\"></p>\n";
  for (int tab = 0; tab < kPageCount; ++tab) {
    body += "<section class=\"group\">\n<h2>" + HtmlEscaped(Utf16ToUtf8(SelectorTabText(tab))) +
            "</h2>\n<ul class=\"forms\">\n";
    for (const CatalogueRow& row : CatalogueRowsOfTab(tab)) {
      if (row.className == kMortgageMenuClass) {
        // The menu opens one of three forms: each has its page.
        for (const FormSpec* form : AllForms()) {
          if (form->className.starts_with("PASKOLOS_")) body += Item(*form);
        }
      } else if (const FormSpec* form = FindForm(row.className)) {
        body += Item(*form);
      }
    }
    body += "</ul>\n</section>\n";
  }
  return ManualDocument("Vertora manual", body, kFilterScript);
}

}  // namespace vertora
