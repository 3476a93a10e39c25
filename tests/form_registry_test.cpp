// Every form description agrees with its dialog template and the catalogue,
// so the two kinds of data cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "forms/dialog_template.h"
#include "forms/utf.h"
#include "tests/calc_run.h"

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

// The build reads each template's id and caption out of its JSON so that a
// run parses only the template it shows: they must be what parsing gives.
TEST(DialogTemplatesTest, IdsAndCaptionsReadByTheBuildMatchTheParsedTemplates) {
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.id);
    EXPECT_EQ(FindDialogTemplate(dialog.id), &dialog);
    EXPECT_EQ(DialogCaption(dialog.id), dialog.caption);
  }
  EXPECT_EQ(FindDialogTemplate(99999), nullptr);
  EXPECT_EQ(DialogCaption(99999), "");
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

// A worksheet section (one computation for all its results) may write into
// its own input fields and read choices and lists; the others read edit
// fields and write result fields, one formula each.
TEST(FormRegistryTest, EveryFormMatchesItsTemplate) {
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(std::string(form->className));
    const DialogTemplate* dialog = FindDialogTemplate(form->templateId);
    ASSERT_NE(dialog, nullptr) << "no template " << form->templateId;
    EXPECT_EQ(form->caption, dialog->caption);
    ASSERT_NE(dialog->control(kCancelButton), nullptr);

    std::set<int> buttons;
    for (const Section& section : form->sections) {
      const bool worksheet = section.compute != nullptr;
      EXPECT_TRUE(buttons.insert(section.button).second) << "button " << section.button << " twice";
      const auto* button = dialog->control(section.button);
      ASSERT_NE(button, nullptr) << "no button " << section.button;
      if (section.button == kOkButton) {
        EXPECT_EQ(button->text, "OK");
        EXPECT_EQ(button->kind, ControlKind::DefaultButton);
      }
      EXPECT_LE(section.inputs.size(), 32u) << "the section handler reads at most 32 fields";
      for (const Input& input : section.inputs) {
        const auto* field = dialog->control(input.id);
        ASSERT_NE(field, nullptr) << "no input field " << input.id;
        EXPECT_FALSE(input.message.empty());
        switch (input.rule) {
          case InputRule::Choice: {
            ASSERT_EQ(field->kind, ControlKind::Choice) << "field " << input.id;
            ASSERT_EQ(field->items.size(), input.choices.size()) << "field " << input.id;
            for (std::size_t i = 0; i < input.choices.size(); ++i) {
              const std::string& keyword = field->items[i].first;
              EXPECT_EQ(std::u16string(keyword.begin(), keyword.end()), input.choices[i]);
            }
            break;
          }
          case InputRule::Text:
            EXPECT_NE(input.textRule, nullptr) << "field " << input.id;
            EXPECT_TRUE(field->kind == ControlKind::Edit || field->kind == ControlKind::ListEdit)
                << "field " << input.id;
            break;
          default:
            EXPECT_EQ(field->kind, ControlKind::Edit) << "field " << input.id;
        }
      }
      for (const Result& result : section.results) {
        const auto* field = dialog->control(result.id);
        ASSERT_NE(field, nullptr) << "no result field " << result.id;
        // A solver writes the quantity it solves into that quantity's own input field.
        if (form->input(result.id) == nullptr) {
          EXPECT_EQ(field->kind, ControlKind::Result) << "field " << result.id;
        }
        if (!worksheet) {
          EXPECT_NE(result.formula, nullptr);
        }
      }
      for (const Guard& guard : section.guards) EXPECT_NE(guard.holds, nullptr);
      // A worksheet's Chart key shows a schedule and writes no result.
      EXPECT_TRUE(!section.results.empty() || section.action != nullptr ||
                  (worksheet && section.name == "chart" && section.compute != nullptr))
          << "a section must show results or act";
    }
  }
}

bool IsSnakeName(std::string_view name) {
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// One name per control and one control per name within a form: an input that
// several sections read keeps its name; buttons have names of their own.
TEST(FieldNamesTest, EachNameIsOneControlOfItsForm) {
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(std::string(form->className));
    std::map<int, std::string_view> fieldNames;
    std::map<std::string_view, int> fieldIds;
    const auto note = [&](int id, std::string_view name) {
      EXPECT_TRUE(IsSnakeName(name)) << id << " \"" << name << '"';
      const auto [byId, newId] = fieldNames.emplace(id, name);
      EXPECT_EQ(byId->second, name) << "control " << id << " has two names";
      const auto [byName, newName] = fieldIds.emplace(name, id);
      EXPECT_EQ(byName->second, id) << name << " names two controls";
    };
    for (const Section& section : form->sections) {
      for (const Input& input : section.inputs) note(input.id, input.name);
      for (const Result& result : section.results) note(result.id, result.name);
    }

    std::set<std::string_view> sectionNames;
    for (const Section& section : form->sections) {
      EXPECT_TRUE(IsSnakeName(section.name)) << "button " << section.button;
      EXPECT_TRUE(sectionNames.insert(section.name).second) << section.name << " twice";
      EXPECT_FALSE(fieldIds.contains(section.name)) << section.name << " names a field too";
      EXPECT_EQ(form->sectionNamed(section.name), &section);
      EXPECT_EQ(form->nameOf(section.button), section.name);
    }
    // The lookups agree with the tables.
    for (const auto& [name, id] : fieldIds) {
      EXPECT_EQ(form->nameOf(id), name);
      const Input* input = form->inputNamed(name);
      const Result* result = form->resultNamed(name);
      // A worksheet's solved quantity is an input of the other sections.
      ASSERT_TRUE(input != nullptr || result != nullptr) << name;
      if (input != nullptr) {
        EXPECT_EQ(input->id, id) << name;
      }
      if (result != nullptr) {
        EXPECT_EQ(result->id, id) << name;
      }
    }
  }
}

// Every name, "CLASS id name" a line in AllForms() order: a section's button,
// then its inputs and results not listed before.
std::string NameList() {
  std::ostringstream out;
  for (const FormSpec* form : AllForms()) {
    std::set<int> listed;
    const auto line = [&](int id, std::string_view name) {
      if (listed.insert(id).second) out << form->className << ' ' << id << ' ' << name << '\n';
    };
    for (const Section& section : form->sections) {
      line(section.button, section.name);
      for (const Input& input : section.inputs) line(input.id, input.name);
      for (const Result& result : section.results) line(result.id, result.name);
    }
  }
  return out.str();
}

// The names are what scripts type; renaming one must show as a change to
// tests/field_names.txt. VERTORA_UPDATE_FIELD_NAMES=1 rewrites the file.
TEST(FieldNamesTest, MatchTheReviewedList) {
  const std::string names = NameList();
  if (const char* update = std::getenv("VERTORA_UPDATE_FIELD_NAMES"); update && *update == '1') {
    std::ofstream(VERTORA_FIELD_NAMES_FILE, std::ios::binary) << names;
  }
  std::ifstream file(VERTORA_FIELD_NAMES_FILE, std::ios::binary);
  ASSERT_TRUE(file) << VERTORA_FIELD_NAMES_FILE;
  const std::vector<std::string> expected =
      Lines(std::string(std::istreambuf_iterator<char>(file), {}));
  const std::vector<std::string> actual = Lines(names);
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    ASSERT_EQ(i < actual.size() ? actual[i] : "(end)", i < expected.size() ? expected[i] : "(end)")
        << VERTORA_FIELD_NAMES_FILE << ':' << i + 1;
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
  // Every form but those of the mortgage mode menu is one selector item.
  EXPECT_EQ(CalculatorCatalogue().size(), AllForms().size() - 3 + 1);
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
