// QtDialogHost: a calculator form, the report window and the command route
// on real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/catalogue.h"
#include "app/selector.h"
#include "platform/shell/qt_report_host.h"
#include "report/memory_report_host.h"
#include "report/report_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// With "12a" in net profit and total assets left empty, both messages must appear in that order;
// then -15 and 300 give -15 / 300 × 100 = -5.00.
TEST(QtDialogHostTest, RoaFormShowsOneMessagePerBadFieldThenNaNThenTheResult) {
  OpenForm roa("ROA_3_2");
  QWidget* window = roa.window();
  EXPECT_EQ(window->windowTitle(), "2. ROA (Return on Assets)");
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a form cannot be resized";
  EXPECT_EQ(window->focusWidget(), roa.control("net_profit")) << "the first input";
  // TabStops walks the focus chain from the first input, so this pins OK before the result field
  // and Cancel last.
  EXPECT_EQ(TabStops(roa.control("net_profit")),
            (std::vector<QWidget*>{roa.control("net_profit"), roa.control("total_assets"),
                                   roa.control(kOkButton), roa.control("roa_pct"),
                                   roa.control(kCancelButton)}));

  {
    // Scoped to this block, so the destructor reports any of the two messages that never opened
    // before the checks below run.
    ModalDriver driver;
    driver.expectMessage("ERROR !!!", "Net profit must be real number !!!");
    driver.expectMessage("ERROR !!!", "Total assets must be real number !!!");
    // TypeText sends real key presses, so the field's own input handling sees "12a" as if typed.
    TypeText(roa.field("net_profit"), "12a");
    ClickButton(window, kOkButton);
  }
  EXPECT_EQ(roa.field("roa_pct")->text(), "NaN");
  EXPECT_EQ(roa.field("net_profit")->text(), "12a") << "a press never changes an input";

  // This driver expects nothing, so no modal window opening from here on can match an expectation.
  ModalDriver none;
  // Cleared first, as TypeText inserts at the cursor and would leave "12a-15".
  roa.field("net_profit")->clear();
  TypeText(roa.field("net_profit"), "-15");
  TypeText(roa.field("total_assets"), "300");
  PressKey(roa.field("total_assets"),
           Qt::Key_Return);  // Enter in a field presses the default button
  // itemText is the text the dialog code reads back, not only what the widget shows.
  EXPECT_EQ(roa.host.itemText(roa.id("roa_pct")), u"-5.00");
  EXPECT_EQ(window->focusWidget(), roa.field("roa_pct")) << "a screen reader reads the result";

  // Results can be selected and copied but not changed.
  EXPECT_TRUE(roa.field("roa_pct")->isReadOnly());
  // A read-only field ignores the key, so the earlier result stays.
  TypeText(roa.field("roa_pct"), "9");
  EXPECT_EQ(roa.field("roa_pct")->text(), "-5.00");
}

TEST(QtDialogHostTest, EscapeAndTheCloseBoxEndAFormThatDoesNotBindCancel) {
  OpenForm roa("ROA_3_2");
  PressKey(roa.field("net_profit"), Qt::Key_Escape);
  EXPECT_FALSE(roa.window()->isVisible());

  OpenForm again("ROA_3_2");
  again.window()->close();
  EXPECT_FALSE(again.window()->isVisible());
}

// A Dialog on template 326 whose Cancel command only counts, leaving the window open.
class CountsCancel : public Dialog {
 public:
  CountsCancel() : Dialog(326) {
    bindCommand(kCancelButton, [this](DialogHost&) { ++presses; });
  }
  int presses = 0;
};

// Escape, the close box and the Cancel button each reach the bound command, giving 3; none of them
// hides the window, since the command does not close it.
TEST(QtDialogHostTest, AWindowThatBindsCancelGetsEscapeAndTheCloseBox) {
  CountsCancel dialog;
  QtDialogHost host(dialog, nullptr);
  host.widget()->show();
  PressKey(host.control(1017), Qt::Key_Escape);
  host.widget()->close();
  ClickButton(host.widget(), kCancelButton);
  EXPECT_EQ(dialog.presses, 3);
  EXPECT_TRUE(host.widget()->isVisible());
}

// Restores the application's command handler a test replaced.
struct ApplicationCommandsSpy {
  // Records each application command in the order it arrives and returns true for each.
  ApplicationCommandsSpy() {
    QtDialogHost::setApplicationCommands([this](int command, DialogHost&) {
      commands.push_back(command);
      return true;
    });
  }
  // Resetting to nullptr keeps the recording handler from reaching later tests.
  ~ApplicationCommandsSpy() { QtDialogHost::setApplicationCommands(nullptr); }
  std::vector<int> commands;
};

// The report window, shown over nothing, with a recording clipboard and printer.
class ReportWindowTest : public testing::Test {
 protected:
  // Carriage-return line ends, a bullet and a tab check that the text comes back unchanged, while
  // the text area shows plain "\n" line ends (see the last check of the next test).
  static constexpr char16_t kText[] = u"Plan\r\n\u2022 1\t100.00\r\nlast line";

  // The members are built in declaration order (platform, report, host), so host is made after the
  // report it wraps; the recording host is installed before onInitDialog runs.
  ReportWindowTest() : report([] { return std::u16string(kText); }), host(report, nullptr) {
    SetReportHost(&platform);
    report.onInitDialog(host);
    ShowActive(host.widget());
  }
  ~ReportWindowTest() override { SetReportHost(nullptr); }

  QPlainTextEdit* area() const {
    return qobject_cast<QPlainTextEdit*>(host.control(kReportTextArea));
  }
  // The keys pressed in the text, which has the focus.
  void pressShortcut(const QKeySequence& keys) const { QTest::keySequence(area(), keys); }

  // Declared first, so it is built before the report and host and destroyed after them.
  MemoryReportHost platform;
  ReportWindow report;
  QtDialogHost host;
};

TEST_F(ReportWindowTest, ShowsTheTextReadOnlyAndGivesItBackAsItWasSet) {
  ASSERT_NE(area(), nullptr);
  EXPECT_TRUE(area()->isReadOnly());
  EXPECT_EQ(host.itemText(kReportTextArea), kText);
  EXPECT_EQ(area()->toPlainText(), QString::fromUtf16(kText).replace("\r\n", "\n"));
}

// With nothing selected, the whole report goes through the recording host; with characters 0 to 4
// selected ("Plan"), only those reach the system clipboard.
TEST_F(ReportWindowTest, CtrlCCopiesTheSelectionOrElseTheWholeReport) {
  pressShortcut(QKeySequence("Ctrl+C"));
  EXPECT_EQ(platform.clipboard(), std::u16string(kText));

  QTextCursor cursor = area()->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  area()->setTextCursor(cursor);
  // Cleared, so a stale clipboard cannot satisfy the check.
  QGuiApplication::clipboard()->clear();
  pressShortcut(QKeySequence("Ctrl+C"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Plan");
}

// Ctrl+P prints once; triggering every action of the window prints a second page and copies, and
// About alone goes to the application handler.
TEST_F(ReportWindowTest, CtrlPPrintsAndTheMenuRunsTheCommands) {
  pressShortcut(QKeySequence("Ctrl+P"));
  EXPECT_EQ(platform.printedPages(), std::vector<std::u16string>{kText});

  ApplicationCommandsSpy application;
  for (QAction* action : host.widget()->findChildren<QAction*>()) action->trigger();
  EXPECT_EQ(platform.printedPages().size(), 2u);
  EXPECT_EQ(platform.clipboard(), std::u16string(kText));
  EXPECT_EQ(application.commands, std::vector<int>{kAboutCommand}) << "About is the application's";
}

TEST_F(ReportWindowTest, OpensInItsNamedTextAndEscapeLeavesEvenFromTheMenu) {
  EXPECT_EQ(QApplication::focusWidget(), area());
  EXPECT_TRUE(area()->focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(area()->accessibleName(), "REPORT");
  // Alt+F must open a popup menu; Escape in it closes only the popup.
  QTest::keyClick(area(), Qt::Key_F, Qt::AltModifier);
  QWidget* menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr) << "Alt+F opens the File menu";
  QTest::keyClick(menu, Qt::Key_Escape);
  // The first Escape leaves the menu bar, the next one the window.
  for (int press = 0; press < 2 && host.widget()->isVisible(); ++press) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
  EXPECT_FALSE(host.widget()->isVisible());
}

// Menu texts carry no tab-separated key; the key lives in each action's shortcut, and the list
// follows findChildren's order.
TEST_F(ReportWindowTest, MenuItemsCarryTheirShortcutsForAssistiveTechnology) {
  QStringList shortcuts;
  for (const QAction* action : host.widget()->findChildren<QAction*>()) {
    EXPECT_FALSE(action->text().contains(u'\t')) << action->text().toStdString();
    if (!action->shortcut().isEmpty()) shortcuts << action->shortcut().toString();
  }
  EXPECT_EQ(shortcuts, (QStringList{"Ctrl+Shift+S", "Ctrl+P", "Ctrl+C", "Ctrl+1", "Ctrl+2"}));
}

TEST_F(ReportWindowTest, TheTextAreaGrowsWithTheWindow) {
  EXPECT_TRUE(host.widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QSize before = area()->size();
  host.widget()->resize(host.widget()->size() + QSize(120, 80));
  // The text area must grow by exactly the window's growth, 120 by 80.
  EXPECT_EQ(area()->size(), before + QSize(120, 80));
}

// However small it is dragged, its title line stays inside, and so it
// does when a tiny size comes back from the settings.
TEST_F(ReportWindowTest, NeverShrinksPastItsTitleLine) {
  // 10 by 10 is below the minimum, so the window is held at a larger size.
  host.widget()->resize(10, 10);
  const QLabel* title = host.widget()->findChild<QLabel*>();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->parentWidget()->rect().contains(title->geometry()));
  EXPECT_GT(area()->width(), 0);
  // Escape closes the window and keeps its size, already clamped by the minimum; the next window
  // must open at that same size.
  PressKey(area(), Qt::Key_Escape);
  ReportWindow again([] { return std::u16string(kText); });
  QtDialogHost next(again, nullptr);
  EXPECT_EQ(next.widget()->size(), host.widget()->size());
}

// The report window opens again as large as the user left it.
TEST_F(ReportWindowTest, KeepsItsSizeForTheNextOpening) {
  // Just above the smallest: a larger size could pass the offscreen
  // screen's edge.
  const QSize chosen = host.widget()->minimumSize() + QSize(40, 30);
  // The size kept on closing is the one the next host opens at.
  host.widget()->resize(chosen);
  PressKey(area(), Qt::Key_Escape);
  ReportWindow again([] { return std::u16string(kText); });
  QtDialogHost next(again, nullptr);
  EXPECT_EQ(next.widget()->size(), chosen);
}

// Text is copied as given, tab and line ends included; the error box is critical, has no parent
// and is closed with its OK button.
TEST(QtReportHostTest, CopiesPlainTextAndShowsErrorsWithAnIconAndNoOwner) {
  QtReportHost platform;
  EXPECT_TRUE(platform.copyToClipboard(u"a\tb\r\nc"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb\r\nc");

  ModalDriver driver;
  driver.expect(
      "printer error box", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
      [](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        EXPECT_EQ(box->windowTitle(), "ERROR !!!");
        EXPECT_EQ(box->text(), "PRINTER ERROR !!!");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->parentWidget(), nullptr);
        box->button(QMessageBox::Ok)->click();
      });
  // errorBox waits in a modal loop, in which the driver's timer handles the box.
  platform.errorBox(kPrinterErrorText, kErrorCaption);
}

}  // namespace
}  // namespace vertora::gui_test
