// The manual: every form has its words, and every worked example gives
// what it says it gives, so a page can never go stale.
#include "app/manual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "app/form_help.h"
#include "forms/field_keys.h"
#include "forms/headless_run.h"
#include "forms/utf.h"
#include "tests/calc_run.h"

namespace vertora {
namespace {

// Each form in turn: its words cover it (purpose, every input, a worksheet's
// every result, nothing that names a field it lacks), and its example run
// headless shows no error and the results it states.
TEST(Manual, EveryFormHasWordsAndAWorkedExampleThatHolds) {
  // The catalogue count is fixed, so adding a form fails here until the count and the form's help
  // are both updated.
  ASSERT_EQ(AllForms().size(), 58u);
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(std::string(form->className));
    const FormHelp* help = HelpOf(*form);
    ASSERT_NE(help, nullptr);
    EXPECT_GT(help->purpose.size(), 60u);
    for (const Input* input : DistinctInputs(*form)) {
      const InputHelp* words = InputHelpOf(*help, input->name);
      ASSERT_NE(words, nullptr) << input->name;
      EXPECT_FALSE(words->wants.empty()) << input->name;
    }
    // Each entry in the help must be the very entry that InputHelpOf returns for some input of the
    // form. The address comparison catches entries named after no input, and a second entry under
    // a name already looked up would not match either.
    for (const InputHelp& words : help->inputs) {
      bool named = false;
      for (const Input* input : DistinctInputs(*form))
        named |= InputHelpOf(*help, input->name) == &words;
      EXPECT_TRUE(named) << "words for no input: " << words.name;
    }
    for (const ResultHelp& words : help->results) {
      EXPECT_NE(form->resultNamed(words.name), nullptr) << "words for no result: " << words.name;
    }
    // A worksheet must document every result. Other forms only need each documented result to
    // exist.
    if (form->isWorksheet()) {
      for (const int id : form->resultIds()) {
        EXPECT_NE(ResultHelpOf(*help, form->nameOf(id)), nullptr) << form->nameOf(id);
      }
    }

    // The example names fields by key, and those keys are turned into input ids here. The press
    // names a section, and that section's button is pressed once.
    HeadlessRequest request;
    for (const FieldText& field : help->example) {
      const Input* input = InputByKey(*form, field.name);
      ASSERT_NE(input, nullptr) << field.name;
      request.fields.emplace_back(input->id, U16(field.text));
    }
    const Section* section = SectionByKey(*form, help->press);
    ASSERT_NE(section, nullptr) << help->press;
    request.presses = {section->button};
    const HeadlessOutcome outcome = RunHeadless(*form, request);
    // An example may show notes but no other kind of message.
    for (const ShownMessage& message : outcome.messages) {
      EXPECT_EQ(message.caption, u"NOTE") << Utf16ToUtf8(message.text);
    }
    // A section with no results must open a report, and its help must state no shown results.
    if (section->results.empty()) {
      EXPECT_TRUE(help->shows.empty());
      EXPECT_TRUE(outcome.report.has_value()) << "the example opens no report";
      continue;
    }
    EXPECT_FALSE(help->shows.empty());
    std::string actual;  // every result, for the message of a stale example
    for (const auto& [id, text] : outcome.results) {
      actual += "{\"" + std::string(form->nameOf(id)) + "\", \"" + Utf16ToUtf8(text) + "\"}, ";
    }
    for (const FieldText& shown : help->shows) {
      const Result* result = ResultByKey(*form, shown.name);
      ASSERT_NE(result, nullptr) << shown.name;
      // Each stated result is compared with the result of the same id that the headless run
      // produced.
      for (const auto& [id, text] : outcome.results) {
        if (id == result->id) {
          EXPECT_EQ(Utf16ToUtf8(text), shown.text) << shown.name << "\n" << actual;
        }
      }
    }
  }
}

// Where the tags of a page do not nest: "" when every element opened is
// closed in order (the void elements excepted).
std::string NestingFault(const std::string& page) {
  // These names are skipped whether they are opened or closed, since they take no closing tag.
  static const std::vector<std::string> kVoid = {"meta", "br", "input", "!DOCTYPE"};
  std::vector<std::string> open;
  for (auto at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    // Script text may hold '<' that is not markup. So "script" is pushed, and the scan jumps to
    // just before "</script>", whose closing tag then pops it.
    if (page.compare(at, 8, "<script>") == 0) {  // its text is no markup
      open.push_back("script");
      at = page.find("</script>", at) - 1;
      continue;
    }
    // The name runs to the first space or '>', after the slash of a closing tag. The bool adds 0
    // or 1 to the offsets: "<td class=x>" gives "td", and "</td>" gives "td" as a closing tag.
    const auto end = page.find_first_of(" >", at);
    if (end == std::string::npos) return "a tag not closed";
    const bool closing = page[at + 1] == '/';
    const std::string name = page.substr(at + 1 + closing, end - at - 1 - closing);
    if (std::ranges::find(kVoid, name) != kVoid.end()) continue;
    if (!closing) {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      // A closing tag must match the innermost open element; the text names both tags so the
      // failing place can be found.
      return "</" + name + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">");
    } else {
      open.pop_back();
    }
  }
  // Anything still open at the end is reported by its innermost element.
  return open.empty() ? "" : "<" + open.back() + "> never closed";
}

TEST(Manual, PagesNestShowEveryFieldAndLinkBothWays) {
  const std::string index = ManualIndexHtml();
  EXPECT_EQ(NestingFault(index), "");
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(std::string(form->className));
    const std::string page = ManualPageHtml(form->className);
    ASSERT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">"));
    EXPECT_EQ(NestingFault(page), "");
    EXPECT_NE(page.find("<h1>"), std::string::npos);
    EXPECT_NE(page.find("href=\"index.html\""), std::string::npos);
    // No text "http" may appear anywhere in a page, so each page stands alone without outside
    // resources.
    EXPECT_EQ(page.find("http"), std::string::npos) << "an external resource";
    for (const Input* input : DistinctInputs(*form)) {
      EXPECT_NE(page.find("<code>" + std::string(input->name) + "</code>"), std::string::npos)
          << input->name;
    }
    for (const int id : form->resultIds()) {
      EXPECT_NE(page.find("<code>" + std::string(form->nameOf(id)) + "</code>"), std::string::npos)
          << form->nameOf(id);
    }
    EXPECT_NE(index.find("href=\"" + ManualPageName(form->className) + "\""), std::string::npos);
  }
  // An unknown form name, or one that reaches outside the folder, yields an empty page.
  EXPECT_EQ(ManualPageHtml("NO_SUCH_FORM"), "");
  EXPECT_EQ(ManualPageHtml("../ROA_3_2"), "");
}

// The ROA page spelled out where its parts come from different places.
TEST(Manual, AFormulaFormsPageHasItsRuleFormulaGuardMessageAndExample) {
  const std::string page = ManualPageHtml("ROA_3_2");
  // The parts are checked verbatim, each against the page text the form is built from.
  for (const std::string part :
       {"<td>Net profit</td>", "<span class=\"rule\">signed real</span>",
        "net profit / total assets \u00d7 100", "NaN when total assets is 0",
        "<td>ERROR !!!</td><td>Net profit must be real number !!!</td>",
        "<td>ROA (Return on Assets) %</td><td><code>-5.00</code></td>"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

TEST(Manual, WritesEveryPageIntoItsFolderOnlyAndSaysWhyNot) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / "vertora_manual_test";
  // The folder is removed first so that the run writes into a folder that does not exist, which
  // --manual must create.
  std::filesystem::remove_all(dir);
  const CalcRun written = Calc({"--manual", (dir / "new").string()});
  EXPECT_EQ(written.status, 0) << written.err;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "new")) {
    EXPECT_TRUE(entry.path().extension() == ".html") << entry.path();
    ++files;
  }
  // One page per form, plus the index page.
  EXPECT_EQ(files, AllForms().size() + 1);
  std::ifstream roa(dir / "new" / "ROA_3_2.html");
  std::stringstream text;
  text << roa.rdbuf();
  EXPECT_EQ(text.str(), ManualPageHtml("ROA_3_2"));

  // Pointing --manual at an ordinary file must fail with status 1 and name the path on standard
  // error.
  std::ofstream(dir / "a_file") << "x";
  const CalcRun onFile = Calc({"--manual", (dir / "a_file").string()});
  EXPECT_EQ(onFile.status, 1);
  EXPECT_NE(onFile.err.find("a_file"), std::string::npos) << onFile.err;
  // --manual combined with --list is a usage error, exit status 2, and the message lists every
  // mode that excludes the others.
  const CalcRun mixed = Calc({"--manual", dir.string(), "--list"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_EQ(mixed.err,
            "vertora-calc: --list, --describe, --batch, --verify, --manual and CLASS exclude one "
            "another\n");
  // The folder is removed again so that the temporary directory is left as it was found.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vertora
