// Keys that must work the same on every desktop. Each desktop's platform
// theme changes what Qt does with some keys (Enter on a radio, the standard
// keys' bindings), and Qt chooses it from XDG_CURRENT_DESKTOP as the
// program starts; tests/CMakeLists.txt runs these tests once per desktop,
// on a private X display, as the offscreen platform ignores the variable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/catalogue.h"
#include "app/selector.h"
#include "investment/investment_forms.h"
#include "platform/keeping/form_keeper.h"
#include "platform/keeping/tape_window.h"
#include "platform/shell/vertora_app.h"
#include "platform/window/access_keys.h"
#include "platform/window/tab_control.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// A key as the keyboard sends it, to the focus of the window in front.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* window = QApplication::activeModalWidget();
  if (window == nullptr) window = QApplication::activeWindow();
  ASSERT_NE(window, nullptr) << "no window in front";
  QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QTest::keyClick(focus, Qt::Key(key), modifiers);
}

// The window in front again once the one over it has closed, as the
// window manager would make it.
void Activate(QWidget* window) {
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000));
}

// Closes the first window of the template that opens; counts it.
void ExpectWindowClosed(ModalDriver& driver, int templateId, int& opened) {
  driver.expectWindow(templateId, [&opened](QWidget* window) {
    ++opened;
    window->close();
  });
}

TEST(DesktopKeys, TabDownEnterOpensTheSecondItemOfTheSelector) {
  BuiltWindow selector = BuildWindow(kSelectorTemplateId);
  auto* tabs = qobject_cast<TabControl*>(selector.host->control(kTabControlId));
  ASSERT_EQ(QApplication::focusWidget(), tabs->tabBar());
  ModalDriver driver;
  int opened = 0;
  ExpectWindowClosed(driver, 326, opened);  // the page's second item: ROA
  Key(Qt::Key_Tab);
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  // The keypad's Enter too, on the radio the arrows left checked.
  Activate(selector.host->widget());
  ExpectWindowClosed(driver, 326, opened);
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(opened, 2);
}

TEST(DesktopKeys, EnterInAFormPressesItsOkOnAFieldAndOnARadio) {
  OpenForm roa("ROA_3_2");
  ShowActive(roa.window());
  roa.type("net_profit", "5");
  roa.type("total_assets", "50");
  roa.field("total_assets")->setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(roa.text("roa_pct"), "10.00");

  OpenForm menu(kMortgageMenuClass);
  ShowActive(menu.window());
  ASSERT_NE(qobject_cast<QRadioButton*>(QApplication::focusWidget()), nullptr);
  ModalDriver driver;
  bool opened = false;
  driver.expect(
      "the chosen mortgage form", [](QWidget* w) { return TemplateOf(w) != 0; },
      [&opened](QWidget* w) {
        opened = true;
        w->close();
      });
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_TRUE(opened);
}

// A form's window and the tape window, with the program's data in a
// folder of the test's own.
class DesktopKeysWithKeeping : public testing::Test {
 protected:
  DesktopKeysWithKeeping() { FormKeeper::install(&keeper); }
  ~DesktopKeysWithKeeping() override { FormKeeper::install(nullptr); }

  QTemporaryDir data;
  FormKeeper keeper{data.path()};
};

TEST_F(DesktopKeysWithKeeping, SaveAsTapeFindAndCloseHaveTheirKeysAndShowThem) {
  OpenForm roa("ROA_3_2");
  ShowActive(roa.window());
  EXPECT_EQ(MenuItem(roa.window(), "Save Scenario &As...")->shortcut(),
            QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(MenuItem(roa.window(), "&Tape")->shortcut(), QKeySequence("Ctrl+T"));
  const QString path = QDir(data.path()).filePath("roa.vertora");
  ModalDriver driver;
  ExpectSaveDialog(driver, "Save Scenario", "Vertora scenarios (*.vertora)", path);
  roa.field("net_profit")->setFocus();
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(QFile::exists(path));
  Activate(roa.window());

  bool tapeSeen = false;
  driver.expect(
      "tape window", [](QWidget* w) { return w->objectName() == "tapeWindow"; },
      [&tapeSeen](QWidget* w) {
        tapeSeen = true;
        auto* tape = static_cast<TapeWindow*>(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tape, 2000));
        EXPECT_EQ(MenuItem(tape, "&Find")->shortcut(), QKeySequence("Ctrl+F"));
        EXPECT_EQ(MenuItem(tape, "&Close")->shortcut(), QKeySequence("Ctrl+W"));
        EXPECT_EQ(MenuItem(tape, "Save &As...")->shortcut(), QKeySequence("Ctrl+Shift+S"));
        tape->view()->setFocus();
        Key(Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), tape->filter());
        Key(Qt::Key_F, Qt::AltModifier);  // the File menu, not the filter's label
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "Alt+F opened no menu";
        EXPECT_EQ(menu->title(), "&File");
        menu->close();
        Key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(tape->isVisible()) << "Ctrl+W left the tape open";
        if (tape->isVisible()) tape->reject();
      });
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(tapeSeen);
}

TEST(DesktopKeys, CtrlCCopiesTheFigureJustSolvedAndUnusedAltLettersTypeNothing) {
  OpenForm tvm("TVM");
  ShowActive(tvm.window());
  for (const auto& [name, text] :
       {std::pair{"n", "360"}, {"i", "6"}, {"pv", "200000"}, {"fv", "0"}}) {
    tvm.type(name, text);
  }
  tvm.click("solve_pmt");
  ASSERT_EQ(QApplication::focusWidget(), tvm.field("pmt"));
  QApplication::clipboard()->clear();
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "-1199.10");

  // Alt and each letter or digit that no access key of the window takes.
  QString taken;
  for (const QWidget* widget : tvm.window()->findChildren<QWidget*>()) {
    if (const std::optional<QChar> key = AccessKeyOf(widget)) taken += key->toUpper();
  }
  tvm.field("n")->setFocus();
  tvm.field("n")->end(false);
  for (int key = Qt::Key_0; key <= Qt::Key_Z; ++key) {
    if (QChar(key).isLetterOrNumber() && !taken.contains(QChar(key))) Key(key, Qt::AltModifier);
  }
  EXPECT_EQ(tvm.text("n"), "360");
}

// The whole program: Ctrl+Q ends it from the selector, its File menu shows
// the key, and from a form's window in front of it.
TEST(DesktopKeys, CtrlQQuitsFromEveryWindow) {
  for (const bool fromForm : {false, true}) {
    SCOPED_TRACE(fromForm ? "from a form" : "from the selector");
    ModalDriver driver;
    driver.expectWindow(kSelectorTemplateId, [&driver, fromForm](QWidget* selector) {
      EXPECT_EQ(MenuItem(selector, "E&xit")->shortcut(), QKeySequence("Ctrl+Q"));
      if (fromForm) {
        driver.expectWindow(326, [](QWidget* /*form*/) { Key(Qt::Key_Q, Qt::ControlModifier); });
        Key(Qt::Key_Tab);
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
      } else {
        Key(Qt::Key_Q, Qt::ControlModifier);
      }
      if (selector->isVisible()) {
        ADD_FAILURE() << "Ctrl+Q left the selector open";
        selector->close();
      }
    });
    CVertoraApp app;
    app.InitInstance();
    app.ExitInstance();
  }
}

}  // namespace
}  // namespace vertora::gui_test
