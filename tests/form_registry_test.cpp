// Every form description agrees with its dialog template and the catalogue,
// so the two kinds of data cannot drift apart.
#include <gtest/gtest.h>

#include <set>

#include "app/catalogue.h"
#include "forms/dialog_template.h"
#include "forms/utf.h"

namespace vertora {
namespace {

TEST(DialogTemplatesTest, AllParseWithUniqueIdsAndControls) {
  std::set<int> ids;
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.id);
    EXPECT_TRUE(ids.insert(dialog.id).second) << "template id used twice";
    EXPECT_GT(dialog.width, 0);
    EXPECT_GT(dialog.height, 0);
    std::set<int> controlIds;
    for (const auto& control : dialog.controls) {
      if (control.id == kNoControlId) continue;
      EXPECT_TRUE(controlIds.insert(control.id).second) << "control id " << control.id << " twice";
      EXPECT_GE(control.rect.x, 0);
      EXPECT_GE(control.rect.y, 0);
      EXPECT_LE(control.rect.x + control.rect.width, dialog.width) << "control " << control.id;
      EXPECT_LE(control.rect.y + control.rect.height, dialog.height) << "control " << control.id;
    }
  }
}

TEST(DialogTemplatesTest, ABadTemplateIsReportedNotCrashed) {
  EXPECT_THROW(ParseDialogTemplate("{"), std::runtime_error);
  EXPECT_THROW(ParseDialogTemplate(R"({"id": 1, "size": [1, 1], "controls": [{"kind": "knob",
                                   "rect": [0, 0, 1, 1]}]})"),
               std::runtime_error);
  EXPECT_THROW(ParseDialogTemplate(R"({"id": 1, "size": [1, 1], "controls": [{"kind": "edit",
                                   "rect": [0, 0]}]})"),
               std::runtime_error);
}

TEST(FormRegistryTest, EveryFormMatchesItsTemplate) {
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(std::string(form->className));
    const DialogTemplate* dialog = FindDialogTemplate(form->templateId);
    ASSERT_NE(dialog, nullptr) << "no template " << form->templateId;
    const auto* ok = dialog->control(kOkButton);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->kind, ControlKind::DefaultButton);
    ASSERT_NE(dialog->control(kCancelButton), nullptr);

    std::set<int> buttons;
    for (const Section& section : form->sections) {
      EXPECT_TRUE(buttons.insert(section.button).second) << "button " << section.button << " twice";
      const auto* button = dialog->control(section.button);
      ASSERT_NE(button, nullptr) << "no button " << section.button;
      EXPECT_EQ(button->text, "OK");
      EXPECT_LE(section.inputs.size(), 32u) << "the section handler reads at most 32 fields";
      for (const Input& input : section.inputs) {
        const auto* field = dialog->control(input.id);
        ASSERT_NE(field, nullptr) << "no input field " << input.id;
        EXPECT_EQ(field->kind, ControlKind::Edit) << "field " << input.id;
        EXPECT_FALSE(input.message.empty());
      }
      for (const Result& result : section.results) {
        const auto* field = dialog->control(result.id);
        ASSERT_NE(field, nullptr) << "no result field " << result.id;
        EXPECT_EQ(field->kind, ControlKind::Result) << "field " << result.id;
        EXPECT_NE(result.formula, nullptr);
      }
      for (const Guard& guard : section.guards) EXPECT_NE(guard.holds, nullptr);
      EXPECT_TRUE(!section.results.empty() || section.action != nullptr)
          << "a section must show results or act";
    }
  }
}

TEST(FormRegistryTest, CatalogueRowsAreUniqueAndOpenTheirTemplates) {
  std::set<std::pair<int, int>> choices;
  int previousTab = 0;
  int previousRadio = 0;
  for (const CatalogueRow& row : CalculatorCatalogue()) {
    SCOPED_TRACE(std::string(row.className));
    EXPECT_TRUE(choices.insert({row.tab, row.radio}).second);
    // Dispatch order: by tab, then ascending radio id.
    EXPECT_TRUE(row.tab > previousTab || (row.tab == previousTab && row.radio > previousRadio));
    previousTab = row.tab;
    previousRadio = row.radio;
    if (const FormSpec* form = FindForm(row.className)) {
      EXPECT_EQ(form->templateId, row.templateId);
    }
    if (auto dialog = CreateDialog(row.className)) {
      EXPECT_EQ(dialog->templateId(), row.templateId);
      EXPECT_NE(FindDialogTemplate(row.templateId), nullptr);
    }
  }
  EXPECT_EQ(CalculatorCatalogue().size(), 44u);
}

TEST(FormRegistryTest, ClassNamesAreUniqueAndFound) {
  std::set<std::string_view> names;
  for (const FormSpec* form : AllForms()) {
    EXPECT_TRUE(names.insert(form->className).second) << form->className;
    EXPECT_EQ(FindForm(form->className), form);
  }
  EXPECT_EQ(FindForm("NO_SUCH_FORM"), nullptr);
  EXPECT_EQ(CreateDialog("NO_SUCH_FORM"), nullptr);
}

}  // namespace
}  // namespace vertora
