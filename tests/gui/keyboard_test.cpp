// The whole program with the keyboard alone, from start-up: every item of
// the selector and of the mortgage mode menu reached with keys, its window
// opened, its first section filled and pressed and a result read; the
// report window left with Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "app/catalogue.h"
#include "app/selector.h"
#include "platform/shell/vertora_app.h"
#include "platform/window/tab_control.h"
#include "report/report_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// Enough key presses to cross any window.
constexpr int kMaxSteps = 80;

// A key, sent where the keyboard sends it: to the focus of the window in front.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* window = QApplication::activeModalWidget();
  ASSERT_NE(window, nullptr) << "no window in front";
  if (!window->isActiveWindow()) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000)) << Describe(window).toStdString();
  }
  QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QTest::keyClick(focus, Qt::Key(key), modifiers);
}

QWidget* Focus() {
  QWidget* window = QApplication::activeModalWidget();
  return window != nullptr ? window->focusWidget() : nullptr;
}

// Tab until the focus satisfies `reached`; false if it never does.
template <class Reached>
bool TabUntil(Reached reached) {
  for (int step = 0; step < kMaxSteps && !reached(Focus()); ++step) Key(Qt::Key_Tab);
  return reached(Focus());
}

// Moves from a radio of a group to `target` with the arrow keys, which
// check each radio they move to, in the order Tab and a screen reader take
// them. Space checks the first radio of a group that nothing was checked in.
void ChooseWithArrows(QRadioButton* target) {
  const std::vector<QWidget*>& order = HostOf(target->window()).tabChain();
  const auto position = [&order](const QWidget* w) {
    return std::ranges::find(order, w) - order.begin();
  };
  for (int step = 0; step < kMaxSteps && Focus() != target; ++step) {
    ASSERT_NE(qobject_cast<QRadioButton*>(Focus()), nullptr) << "the focus left the radio group";
    Key(position(target) > position(Focus()) ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(Focus())->isChecked()) << "arrows move the choice";
  }
  ASSERT_EQ(Focus(), target) << "arrows never reached " << target->text().toStdString();
  if (!target->isChecked()) Key(Qt::Key_Space);
  EXPECT_TRUE(target->isChecked());
}

bool IsRadio(QWidget* w) {
  return qobject_cast<QRadioButton*>(w) != nullptr;
}
bool IsButton(QWidget* w) {
  return qobject_cast<QPushButton*>(w) != nullptr;
}
bool IsResult(QWidget* w) {
  auto* edit = qobject_cast<QLineEdit*>(w);
  return edit != nullptr && edit->isReadOnly();
}

// The report window opens with its text focused and named; Escape leaves it.
void LeaveReport(QWidget* report) {
  auto* text = qobject_cast<QPlainTextEdit*>(report->focusWidget());
  ASSERT_NE(text, nullptr) << "the report's text has the focus";
  EXPECT_FALSE(text->toPlainText().isEmpty());
  EXPECT_FALSE(text->accessibleName().isEmpty());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(report->isVisible());
}

// In a form: type into every input of the first section, Tab to its OK,
// press Enter, read the first result and leave with Escape.
// A worksheet gets its first input only, so that it speaks its messages and
// opens no schedule; its button writes into the field of what it solves.
void RunForm(ModalDriver& driver, const FormSpec& description, QWidget* form, int& runs) {
  QWidget* first = Focus();
  auto* firstLine = qobject_cast<QLineEdit*>(first);
  auto* firstList = qobject_cast<QPlainTextEdit*>(first);
  ASSERT_TRUE((firstLine != nullptr && !firstLine->isReadOnly()) || firstList != nullptr)
      << "a form opens in its first input";
  const bool worksheet = description.isWorksheet();
  if (firstList != nullptr) QTest::keyClicks(firstList, "2");  // a list of one figure
  ASSERT_TRUE(TabUntil([&](QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && !edit->isReadOnly()) {
      if (!worksheet || edit == first) QTest::keyClicks(edit, "2");
    }
    return IsButton(w);
  }));
  const Section* section = &description.sections.front();
  for (const Section& each : description.sections) {
    if (worksheet && HostOf(form).control(each.button) == Focus()) section = &each;
  }
  EXPECT_EQ(Focus(), HostOf(form).control(section->button)) << "the first section's OK";
  if (section->action != nullptr) driver.expectWindow(kReportTemplateId, LeaveReport);
  const std::u16string typed =
      section->results.empty() ? u"" : HostOf(form).itemText(section->results.front().id);
  const qsizetype messagesBefore = driver.seen().size();
  Key(Qt::Key_Return);
  if (worksheet && !section->results.empty()) {
    // A press refused for the inputs left empty leaves its field as it was.
    const std::u16string shown = HostOf(form).itemText(section->results.front().id);
    EXPECT_TRUE(!shown.empty() || (shown == typed && driver.seen().size() > messagesBefore));
  } else if (!section->results.empty()) {
    ASSERT_TRUE(TabUntil(IsResult)) << "no result reached by Tab";
    EXPECT_FALSE(qobject_cast<QLineEdit*>(Focus())->text().isEmpty());
  }
  Key(Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  ++runs;
}

// The window `className` opens: a form, or a menu whose items are walked
// the same way.
void ExpectWindowOf(ModalDriver& driver, std::string_view className, int templateId, int& runs);

void WalkMenu(ModalDriver& driver, QWidget* menu, int& runs) {
  ASSERT_TRUE(IsRadio(Focus())) << "a menu opens in its radio group";
  QtDialogHost& host = HostOf(menu);
  for (const QWidget* widget : host.tabChain()) {
    auto* radio = qobject_cast<QRadioButton*>(const_cast<QWidget*>(widget));
    if (radio == nullptr) continue;
    ASSERT_TRUE(TabUntil(IsRadio));
    ChooseWithArrows(radio);
    // Which form the item opens: the one whose template the menu's OK shows.
    bool opened = false;
    driver.expect(
        QStringLiteral("form of \"%1\"").arg(radio->text()),
        [](QWidget* w) { return TemplateOf(w) != 0; },
        [&driver, &runs, &opened](QWidget* form) {
          opened = true;
          for (const FormSpec* description : AllForms()) {
            if (description->templateId == TemplateOf(form))
              return RunForm(driver, *description, form, runs);
          }
          ADD_FAILURE() << "no form for template " << TemplateOf(form);
          Key(Qt::Key_Escape);
        });
    Key(Qt::Key_Return);
    EXPECT_TRUE(opened);
  }
  Key(Qt::Key_Escape);
  ++runs;
}

void ExpectWindowOf(ModalDriver& driver, std::string_view className, int templateId, int& runs) {
  driver.expectWindow(templateId, [&driver, className, &runs](QWidget* window) {
    if (const FormSpec* description = FindForm(className))
      return RunForm(driver, *description, window, runs);
    WalkMenu(driver, window, runs);
  });
}

TEST(KeyboardOnlyTest, ReachesOpensAndRunsEveryCalculatorFromStartUp) {
  ModalDriver driver;
  driver.closeOtherMessagesByKey();  // messages about the inputs left empty or zero
  int runs = 0;
  int expectedRuns = 0;
  driver.expectWindow(kSelectorTemplateId, [&](QWidget* selector) {
    auto* tabs = qobject_cast<TabControl*>(HostOf(selector).control(kTabControlId));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(Focus(), tabs->tabBar()) << "the selector opens on its tabs";
    Key(Qt::Key_Tab);
    EXPECT_TRUE(IsRadio(Focus())) << "Tab goes from the tabs into the page";
    for (const CatalogueRow& row : CalculatorCatalogue()) {
      SCOPED_TRACE(std::string(row.className));
      for (int step = 0; step < kMaxSteps && tabs->tabBar()->currentIndex() != row.tab; ++step) {
        Key(Qt::Key_PageDown, Qt::ControlModifier);
      }
      ASSERT_EQ(tabs->tabBar()->currentIndex(), row.tab);
      ASSERT_TRUE(TabUntil(IsRadio)) << "no radio reached by Tab";
      auto* radio = qobject_cast<QRadioButton*>(tabs->pageHost(row.tab).control(row.radio));
      ChooseWithArrows(radio);
      if (CreateDialog(row.className) == nullptr) continue;  // not built yet: opens nothing
      ExpectWindowOf(driver, row.className, row.templateId, runs);
      ++expectedRuns;
      Key(Qt::Key_Return);
    }
    Key(Qt::Key_Escape);
  });
  CVertoraApp app;
  app.InitInstance();
  app.ExitInstance();
  EXPECT_GT(expectedRuns, 0);
  // Every window opened ran (menus count once, and once for each item).
  EXPECT_GE(runs, expectedRuns);
}

}  // namespace
}  // namespace vertora::gui_test
