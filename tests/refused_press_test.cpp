// A press refused for a bad input computes nothing, so it must overwrite
// nothing the user typed: in a worksheet a key's own field is an input too.
#include <gtest/gtest.h>

#include <string>

#include "app/catalogue.h"
#include "forms/calculator_form.h"
#include "forms/memory_host.h"

namespace vertora {
namespace {

// Every input of the form holds a text of its own, so that any write shows.
void FillEveryInput(const FormSpec& form, MemoryHost& host) {
  for (const Section& section : form.sections) {
    for (const Input& input : section.inputs) {
      host.setItemText(input.id, u"typed " + std::u16string(input.name.begin(), input.name.end()));
    }
  }
}

TEST(RefusedPress, EveryWorksheetKeyWithABadInputLeavesEveryTypedFieldAsItWas) {
  int pressesChecked = 0;
  for (const FormSpec* form : AllForms()) {
    if (!form->isWorksheet()) continue;
    for (const Section& section : form->sections) {
      for (const Input& bad : section.inputs) {
        if (!Rejects(bad, u"abc")) continue;  // a choice or list that takes any text
        SCOPED_TRACE(std::string(form->className) + " " + std::string(section.name) + " with " +
                     std::string(bad.name) + "=abc");
        CalculatorForm dialog(*form);
        MemoryHost host;
        FillEveryInput(*form, host);
        host.setItemText(bad.id, u"abc");
        host.press(dialog, section.button);

        EXPECT_FALSE(host.messages().empty());
        for (const Section& any : form->sections) {
          for (const Input& input : any.inputs) {
            const std::u16string expected =
                input.id == bad.id
                    ? std::u16string(u"abc")
                    : u"typed " + std::u16string(input.name.begin(), input.name.end());
            EXPECT_EQ(host.itemText(input.id), expected) << input.name;
          }
        }
        // What only this key shows says there is nothing.
        for (const Result& result : section.results) {
          if (form->input(result.id) != nullptr) continue;
          EXPECT_EQ(host.itemText(result.id), result.none) << result.name;
        }
        ++pressesChecked;
      }
    }
  }
  EXPECT_GT(pressesChecked, 50);
}

TEST(RefusedPress, TheOlderFormsStillShowNaNInTheirResults) {
  const FormSpec* roa = FindForm("ROA_3_2");
  ASSERT_NE(roa, nullptr);
  CalculatorForm dialog(*roa);
  MemoryHost host;
  const Section& section = roa->sections.front();
  for (const Input& input : section.inputs) host.setItemText(input.id, u"abc");
  host.press(dialog, section.button);
  for (const Result& result : section.results) EXPECT_EQ(host.itemText(result.id), kNaNText);
}

}  // namespace
}  // namespace vertora
