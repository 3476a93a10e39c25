// The manual: every form has its words, and every worked example gives
// what it says it gives, so a page can never go stale.
#include "app/manual.h"

#include <gtest/gtest.h>

#include <string>

#include "app/catalogue.h"
#include "app/form_help.h"
#include "forms/field_keys.h"
#include "forms/headless_run.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// Each form in turn: its words cover it (purpose, every input, a worksheet's
// every result, nothing that names a field it lacks), and its example run
// headless shows no error and the results it states.
TEST(Manual, EveryFormHasWordsAndAWorkedExampleThatHolds) {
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
    for (const InputHelp& words : help->inputs) {
      bool named = false;
      for (const Input* input : DistinctInputs(*form))
        named |= InputHelpOf(*help, input->name) == &words;
      EXPECT_TRUE(named) << "words for no input: " << words.name;
    }
    for (const ResultHelp& words : help->results) {
      EXPECT_NE(form->resultNamed(words.name), nullptr) << "words for no result: " << words.name;
    }
    if (form->isWorksheet()) {
      for (const int id : form->resultIds()) {
        EXPECT_NE(ResultHelpOf(*help, form->nameOf(id)), nullptr) << form->nameOf(id);
      }
    }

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
    for (const ShownMessage& message : outcome.messages) {
      EXPECT_EQ(message.caption, u"NOTE") << Utf16ToUtf8(message.text);
    }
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
      for (const auto& [id, text] : outcome.results) {
        if (id == result->id) {
          EXPECT_EQ(Utf16ToUtf8(text), shown.text) << shown.name << "\n" << actual;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vertora
