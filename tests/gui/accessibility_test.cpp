// What assistive technology and keyboard users get from every window, in
// process: field names from the template labels, fields inside the group
// boxes that frame them, results and radio groups reached by Tab, Enter
// pressing the section that holds the focus, what each input wants in the
// manual's words, and readable colours in a light and a dark palette.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/catalogue.h"
#include "app/form_help.h"
#include "forms/calculator_form.h"
#include "forms/dialog_template.h"
#include "forms/field_keys.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

bool IsField(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::Result || kind == ControlKind::TextArea;
}

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

size_t IndexOf(const DialogTemplate& dialog, const ControlTemplate* control) {
  return size_t(control - dialog.controls.data());
}

TEST(AccessibilityTest, EveryFieldIsNamedByItsLabelAndSitsInItsGroupBox) {
  int fields = 0;
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.id);
    const BuiltWindow built = BuildWindow(dialog.id);
    const std::vector<QWidget*>& widgets = built.host->widgets();
    const std::vector<QWidget*> stops = TabStops(
        built.host->tabChain().empty() ? built.host->widget() : built.host->tabChain().front());
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
      const ControlTemplate& control = dialog.controls[i];
      QWidget* widget = widgets[i];
      if (widget == nullptr) continue;
      if (const ControlTemplate* group = FramingGroup(dialog, control);
          group != nullptr && control.kind != ControlKind::Label) {
        EXPECT_EQ(widget->parentWidget(), widgets[IndexOf(dialog, group)])
            << "control " << control.id << " outside the group box that frames it";
      }
      if (control.kind == ControlKind::Radio) {
        EXPECT_EQ(AccessibleName(widget), QString::fromStdString(control.text));
      }
      if (!IsField(control.kind)) continue;
      ++fields;
      const std::string label = FieldLabel(dialog, control.id);
      const QString expected = QString::fromStdString(label.empty() ? dialog.caption : label);
      EXPECT_FALSE(expected.isEmpty()) << "control " << control.id << " has no label";
      EXPECT_EQ(AccessibleName(widget), expected) << "control " << control.id;
      EXPECT_NE(std::ranges::find(stops, widget), stops.end())
          << "control " << control.id << " is no Tab stop";
    }
  }
  EXPECT_GT(fields, 0);
}

// Tab: each section's inputs top to bottom, then its button, then its
// results; a form opens in its first input. Worksheets, whose sections
// share fields, are read top to bottom instead.
TEST(AccessibilityTest, TabFollowsEachSectionThenItsButtonThenItsResults) {
  for (const FormSpec* form : AllForms()) {
    if (form->isWorksheet()) continue;
    SCOPED_TRACE(std::string(form->className));
    CalculatorForm dialog(*form);
    QtDialogHost host(dialog, nullptr);
    host.widget()->show();
    ASSERT_NE(host.widget()->focusWidget(), nullptr);
    const std::vector<QWidget*> stops = TabStops(host.widget()->focusWidget());
    const auto position = [&](int id) {
      return std::ranges::find(stops, host.control(id)) - stops.begin();
    };
    ASSERT_FALSE(form->sections.front().inputs.empty());
    EXPECT_EQ(host.widget()->focusWidget(), host.control(form->sections.front().inputs.front().id));
    for (const Section& section : form->sections) {
      const auto button = position(section.button);
      for (const Input& input : section.inputs) EXPECT_LT(position(input.id), button) << input.id;
      for (const Result& result : section.results) {
        EXPECT_GT(position(result.id), button) << result.id;
        EXPECT_LT(position(result.id), std::ssize(stops)) << result.id << " is no Tab stop";
      }
    }
  }
}

// A worksheet is read a group box at a time: the loan planner's inputs on
// the left all come before the results beside them.
TEST(AccessibilityTest, WorksheetsAreReadOneGroupBoxAtATime) {
  for (const FormSpec* form : AllForms()) {
    if (!form->isWorksheet()) continue;
    SCOPED_TRACE(std::string(form->className));
    const BuiltWindow built = BuildWindow(form->templateId);
    const DialogTemplate& dialog = built.dialog->dialogTemplate();
    const std::vector<QWidget*> stops = TabStops(built.host->widget()->focusWidget());
    std::vector<const ControlTemplate*> groupOfStop;
    for (QWidget* stop : stops) {
      const auto at = std::ranges::find(built.host->widgets(), stop);
      const ControlTemplate* group = nullptr;
      if (at != built.host->widgets().end()) {
        group = FramingGroup(dialog, dialog.controls[size_t(at - built.host->widgets().begin())]);
      }
      groupOfStop.push_back(group);
    }
    for (size_t i = 0; i < groupOfStop.size(); ++i) {
      if (groupOfStop[i] == nullptr) continue;
      const auto last = std::find(groupOfStop.rbegin(), groupOfStop.rend(), groupOfStop[i]);
      const size_t lastIndex = groupOfStop.size() - 1 - size_t(last - groupOfStop.rbegin());
      for (size_t j = i; j <= lastIndex; ++j) {
        EXPECT_EQ(groupOfStop[j], groupOfStop[i])
            << "Tab leaves \"" << groupOfStop[i]->text << "\" and comes back";
      }
    }
  }
}

// Enter in a section presses that section's button, and only that one.
TEST(AccessibilityTest, EnterPressesTheButtonOfTheSectionWithTheFocus) {
  int sectionsTried = 0;
  for (const FormSpec* form : AllForms()) {
    // A worksheet's Enter presses its default button, whichever field has the focus.
    if (form->sections.size() < 2 || form->isWorksheet()) continue;
    for (const Section& section : form->sections) {
      SCOPED_TRACE(std::string(form->className) + " button " + std::to_string(section.button));
      CalculatorForm dialog(*form);
      QtDialogHost host(dialog, nullptr);
      ShowActive(host.widget());
      for (const Input& input : section.inputs) host.setItemText(input.id, u"2");
      ModalDriver driver;
      driver.closeOtherMessagesByKey();  // a guard may speak
      QWidget* first = host.control(section.inputs.front().id);
      first->setFocus();
      PressKey(first, Qt::Key_Return);
      for (const Section& other : form->sections) {
        for (const Result& result : other.results) {
          EXPECT_EQ(host.itemText(result.id).empty(), &other != &section) << result.id;
        }
      }
      ++sectionsTried;
    }
  }
  EXPECT_GT(sectionsTried, 0);
}

// A drop-down is named by its label, not by the item it shows; each OK of a
// form of several sections names its section (its text stays "OK").
TEST(AccessibilityTest, DropDownsAndSectionButtonsAreNamedForWhatTheyAre) {
  int dropDowns = 0;
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(std::string(form->className));
    CalculatorForm calculator(*form);
    QtDialogHost host(calculator, nullptr);
    const DialogTemplate& dialog = calculator.dialogTemplate();
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
      const ControlTemplate& control = dialog.controls[i];
      if (control.kind != ControlKind::Choice || control.radios) continue;
      ++dropDowns;
      EXPECT_EQ(AccessibleName(host.widgets()[i]),
                QString::fromStdString(FieldLabel(dialog, control.id)));
    }
    if (form->sections.size() < 2 || form->isWorksheet()) continue;
    QStringList names;
    for (const Section& section : form->sections) {
      auto* button = qobject_cast<QPushButton*>(host.control(section.button));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text().remove(u'&'), "OK");
      names << AccessibleName(button);
      EXPECT_TRUE(names.back().startsWith("OK: ")) << names.back().toStdString();
    }
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(" | ").toStdString();
  }
  EXPECT_GE(dropDowns, 5);

  const auto profit = std::ranges::find(AllForms(), 348, &FormSpec::templateId);
  ASSERT_NE(profit, AllForms().end());
  CalculatorForm calculator(**profit);
  QtDialogHost host(calculator, nullptr);
  QStringList names;
  for (const int button : {1, 3, 4, 5}) names << AccessibleName(host.control(button));
  EXPECT_EQ(names,
            QStringList({"OK: Price of unit needed for certain profit (1)",
                         "OK: No. of units needed for certain profit", "OK: Markup percentage %",
                         "OK: Price of unit needed for certain profit (2)"}));
}

// How to write the loan planner's extras is said with the field (its
// description and tooltip, after what the manual says it wants) and shown
// right under it.
TEST(AccessibilityTest, TheExtrasSyntaxDescribesItsFieldAndStandsBesideIt) {
  OpenForm form("LOAN_PLANNER");
  QWidget* extras = form.control("extra");
  const DialogTemplate& dialog = form.dialog->dialogTemplate();
  const auto hint =
      std::ranges::find(dialog.controls, form.id("extra"), &ControlTemplate::describes);
  ASSERT_NE(hint, dialog.controls.end());
  const QString text = QString::fromStdString(hint->text);
  EXPECT_TRUE(text.startsWith("Extras: k:amount")) << text.toStdString();
  EXPECT_TRUE(extras->toolTip().startsWith("extra repayments: 12:5000 pays 5000 more"))
      << extras->toolTip().toStdString();
  EXPECT_TRUE(extras->toolTip().endsWith(QStringLiteral("\n") + text))
      << extras->toolTip().toStdString();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(extras);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Description), extras->toolTip());
  const QWidget* shown = form.host.widgets()[size_t(hint - dialog.controls.begin())];
  const QRect field(extras->mapTo(form.window(), QPoint()), extras->size());
  const QRect label(shown->mapTo(form.window(), QPoint()), shown->size());
  EXPECT_EQ(label.left(), field.left());
  EXPECT_GE(label.top(), field.bottom());
  EXPECT_LE(label.top() - field.bottom(), extras->fontMetrics().height()) << "right under it";
}

// Every input the manual has words for says them, as its tooltip and to a
// screen reader after its label; the others keep what they had.
TEST(AccessibilityTest, EveryInputSaysWhatFigureItWantsInTheManualsWords) {
  int described = 0;
  for (const FormSpec* calculator : AllForms()) {
    SCOPED_TRACE(calculator->className);
    const OpenForm form(calculator->className);
    const DialogTemplate& dialog = form.dialog->dialogTemplate();
    const FormHelp* help = HelpOf(*calculator);
    for (const Input* input : DistinctInputs(*calculator)) {
      SCOPED_TRACE(input->name);
      QWidget* field = form.control(input->id);
      ASSERT_NE(field, nullptr);
      const auto hint = std::ranges::find(dialog.controls, input->id, &ControlTemplate::describes);
      QString expected = hint != dialog.controls.end() ? QString::fromStdString(hint->text) : "";
      if (const InputHelp* words = help != nullptr ? InputHelpOf(*help, input->name) : nullptr) {
        const QString wants =
            QString::fromUtf8(words->wants.data(), qsizetype(words->wants.size()));
        expected = expected.isEmpty() ? wants : wants + u'\n' + expected;
        ++described;
      }
      EXPECT_EQ(field->toolTip(), expected);
      EXPECT_EQ(field->accessibleDescription(), expected);
      const std::string label = FieldLabel(dialog, input->id);
      EXPECT_EQ(field->accessibleName(),
                QString::fromStdString(label.empty() ? dialog.caption : label));
    }
  }
  EXPECT_EQ(AllForms().size(), 58u);
  EXPECT_GT(described, 200) << "the manual has words for most inputs";
}

// What a screen reader hears on a field: its label as the name, what it
// wants as the description.
TEST(AccessibilityTest, AFieldsLabelIsItsNameAndTheManualsWordsItsDescription) {
  const OpenForm form("ROA_3_2");
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(form.control("net_profit"));
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Net profit");
  EXPECT_EQ(accessible->text(QAccessible::Description),
            "the net profit (loss) of the period, from the income statement; a loss is negative");
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& color) {
  const auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
         0.0722 * linear(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Input and result fields stay readable when the desktop palette changes
// while the window is open; results keep the window's grey.
TEST(AccessibilityTest, FieldsFollowALiveLightOrDarkPaletteWithContrast) {
  const QPalette before = QApplication::palette();
  const BuiltWindow roa = BuildWindow(326);
  auto* input = qobject_cast<QLineEdit*>(roa.host->control(1017));
  auto* result = qobject_cast<QLineEdit*>(roa.host->control(1020));
  const std::pair<const char*, QPalette> palettes[] = {
      {"light", QApplication::style()->standardPalette()}, {"dark", DarkPalette()}};
  for (const auto& [name, palette] : palettes) {
    SCOPED_TRACE(name);
    QApplication::setPalette(palette);
    QApplication::processEvents();  // the change reaches the widgets as posted events
    for (QLineEdit* field : {input, result}) {
      const QPalette shown = field->palette();
      const double ratio = Contrast(shown.color(QPalette::Text), shown.color(QPalette::Base));
      std::cout << name << (field == input ? " input" : " result") << " text contrast " << ratio
                << ":1\n";
      EXPECT_GE(ratio, 4.5);
    }
    EXPECT_EQ(result->palette().color(QPalette::Base), palette.color(QPalette::Window));
  }
  QApplication::setPalette(before);
}

}  // namespace
}  // namespace vertora::gui_test
