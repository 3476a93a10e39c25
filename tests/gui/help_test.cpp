// Help and Explain in the windows: F1 opens the manual's page of the form
// in front (its window, a worksheet's, the schedule and the dialogs it
// opened), the help window goes by keyboard alone, the selector's Help
// menu opens the contents and the keys; Explain shows a press's formulas
// with its numbers and says why a figure is NaN.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

#include "app/catalogue.h"
#include "app/manual.h"
#include "platform/help/explain_dialog.h"
#include "platform/help/help_feature.h"
#include "platform/help/help_window.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// Keys as the keyboard sends them: to the focus of `window`, made active
// (once shown: a window is only activated when it is).
void KeyIn(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The waits come first because activating a window that is not yet shown does nothing. ASSERT
  // here only returns from KeyIn, so the caller goes on after a failed wait. The two-second limits
  // turn a window that never appears into a failure rather than a hang.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 2000));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
  // Keys go to the focused child when there is one, so both the field's own handling and the
  // window's shortcuts see them. With no focus, the window itself gets the key.
  QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QTest::keyClick(focus, Qt::Key(key), modifiers);
}

// The window's picture, into $VERTORA_SCREENSHOT_DIR when set.
void SavePicture(QWidget* window, const char* file) {
  // Without the variable nothing is written, so ordinary runs leave no picture files behind.
  if (qEnvironmentVariableIsEmpty("VERTORA_SCREENSHOT_DIR")) return;
  const QDir folder(qEnvironmentVariable("VERTORA_SCREENSHOT_DIR"));
  // mkpath also succeeds when the folder already exists, so repeated runs reuse it.
  ASSERT_TRUE(QDir().mkpath(folder.path()));
  EXPECT_TRUE(window->grab().save(folder.filePath(QString::fromLatin1(file)))) << file;
}

// Callers compare its result across calls to check that one help window is reused. A null result
// is recorded as a failure and still returned, so each caller's own ASSERT can stop the test.
HelpWindow* HelpShown() {
  HelpWindow* help = OpenHelpWindow();
  EXPECT_NE(help, nullptr) << "no help window shown";
  return help;
}

TEST(Help, F1OpensThePageOfTheFormInFront) {
  // The same checks run for each of the three forms, and SCOPED_TRACE tags any failure with the
  // class name that caused it.
  for (const char* className : {"ROA_3_2", "TVM", "CASH_FLOWS"}) {
    SCOPED_TRACE(className);
    OpenForm form(className);
    ShowActive(form.window());
    KeyIn(form.window(), Qt::Key_F1);
    HelpWindow* help = HelpShown();
    ASSERT_NE(help, nullptr);
    // The expected page comes from ManualPageName rather than a literal; the keyboard test below
    // shows ROA_3_2 mapping to ROA_3_2.html.
    EXPECT_EQ(help->page(), QString::fromStdString(ManualPageName(className)));
    EXPECT_EQ(help->parentWidget(), form.window()) << "over the form, usable while it is modal";
    // The caption is built from its data and its size, not from its data alone, so only the
    // caption's own bytes are read.
    const QString caption = QString::fromUtf8(form.description->caption.data(),
                                              qsizetype(form.description->caption.size()));
    EXPECT_TRUE(help->browser()->toPlainText().contains(caption)) << caption.toStdString();
    // The page's browser style (system colours Qt cannot read) must not paint it over.
    EXPECT_EQ(help->browser()->document()->rootFrame()->frameFormat().background().style(),
              Qt::NoBrush);
  }
}

TEST(Help, F1InTheScheduleWindowOpensItsFormsPageAndKeepsTheScheduleOpen) {
  OpenForm form("DEPRECIATION");
  form.type("cost", "2400");
  form.type("salvage", "300");
  form.type("life", "10");
  // The driver must exist before the OK click: the schedule window opens modally from inside
  // click(), and only the driver's polling can act on it there.
  ModalDriver driver;
  driver.expect(
      "the schedule window", [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
      [](QWidget* w) {
        // F1 is pressed while the schedule is modal. The help window must attach to the schedule,
        // or it would not be usable above it.
        KeyIn(w, Qt::Key_F1);
        HelpWindow* help = HelpShown();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->page(), "DEPRECIATION.html");
        EXPECT_EQ(help->parentWidget(), w);
        // Opening help must not close the modal window it was pressed in.
        EXPECT_TRUE(w->isVisible());
        // Rejecting ends the schedule's modal loop so that click("ok") returns; the driver needs
        // each action to end its window.
        qobject_cast<QDialog*>(w)->reject();
      });
  form.click("ok");
}

// F1 where the user is: in the dialog of a command of the form's window.
// The page opens over the dialog (usable while it is modal) and stays open
// over the form once the dialog closes.
TEST(Help, F1InTheWhatIfDialogsOpensThePageOfTheirForm) {
  struct Command {
    const char* className;
    Qt::Key key;  // with Ctrl+Shift
    const char* dialogName;
    bool modal;
  };
  // Two commands open modal dialogs and go through ModalDriver, because their key press blocks
  // until they close. The loan comparison is modeless and is looked up as a child of the form
  // afterwards.
  for (const Command& command :
       {Command{"ROA_3_2", Qt::Key_T, "what-if-dialog", true},
        Command{"TVM", Qt::Key_G, "goal-seek-dialog", true},
        Command{"LOAN_PLANNER", Qt::Key_M, "loan-compare-dialog", false}}) {
    SCOPED_TRACE(command.className);
    OpenForm form(command.className);
    ShowActive(form.window());
    KeyIn(form.window(), Qt::Key_F1);
    QPointer<HelpWindow> help = HelpShown();
    ASSERT_FALSE(help.isNull());
    // Help is moved to the contents first. This proves that F1 in the dialog switches the page
    // back, rather than the form's page simply being left in place.
    help->showPage(QString::fromLatin1(kContentsPage));

    const QString page = QString::fromStdString(ManualPageName(command.className));
    // Both branches share this lambda. It checks that the one help window is reparented to the
    // dialog, then rejects the dialog, which for a modal one ends the nested loop.
    const auto f1InDialog = [&](QWidget* dialog) {
      KeyIn(dialog, Qt::Key_F1);
      EXPECT_EQ(HelpShown(), help) << "the one help window";
      ASSERT_FALSE(help.isNull());
      EXPECT_EQ(help->page(), page);
      EXPECT_EQ(help->parentWidget(), dialog);
      qobject_cast<QDialog*>(dialog)->reject();
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    if (command.modal) {
      ModalDriver driver;
      driver.expect(
          command.dialogName,
          [&command](QWidget* w) { return w->objectName() == command.dialogName; }, f1InDialog);
      // This press blocks inside the dialog's modal loop until f1InDialog rejects it.
      KeyIn(form.window(), command.key, ctrlShift);
    } else {
      KeyIn(form.window(), command.key, ctrlShift);
      // findChild searches by object name, so the modeless dialog must be a descendant of the form
      // window carrying that name.
      auto* dialog = form.window()->findChild<QDialog*>(command.dialogName);
      ASSERT_NE(dialog, nullptr);
      f1InDialog(dialog);
    }
    // A QPointer turns null if the help window was deleted along with its dialog parent. Finding
    // it alive and parented to the form shows that help moves back to the form when the dialog
    // goes.
    ASSERT_FALSE(help.isNull()) << "closed with the dialog";
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), form.window());
    EXPECT_EQ(help->page(), page);
    help->close();
  }
}

// Back, Forward, Contents, a followed link, the search and Escape, with
// no mouse; and what a screen reader calls each part.
TEST(Help, TheHelpWindowGoesByKeyboardAlone) {
  OpenForm form("ROA_3_2");
  ShowActive(form.window());
  KeyIn(form.window(), Qt::Key_F1);
  HelpWindow* help = HelpShown();
  ASSERT_NE(help, nullptr);
  SavePicture(help, "help_window.png");

  EXPECT_EQ(help->accessibleName(), "Vertora Help");
  EXPECT_EQ(help->browser()->accessibleName(), "Manual page");
  EXPECT_EQ(help->search()->accessibleName(), "Find a form");
  EXPECT_EQ(help->forms()->accessibleName(), "Forms");
  EXPECT_EQ(help->backButton()->accessibleName(), "Back");
  EXPECT_EQ(help->forwardButton()->accessibleName(), "Forward");
  EXPECT_EQ(help->contentsButton()->accessibleName(), "Contents");
  EXPECT_FALSE(help->backButton()->isEnabled());

  // Alt+Home, Alt+Left and Alt+Right trace a history: the ROA page, then the contents, back to
  // ROA, and forward to the contents again.
  KeyIn(help, Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(help->page(), "index.html");
  KeyIn(help, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(help->page(), "ROA_3_2.html");
  KeyIn(help, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(help->page(), "index.html");

  // Tab through the contents to its first link; Enter follows it.
  help->browser()->setFocus();
  // One Tab from the browser moves to the first link of the contents page, and Return follows it.
  KeyIn(help, Qt::Key_Tab);
  KeyIn(help, Qt::Key_Return);
  // The name must end in .html because chopped(5) below strips exactly those five characters to
  // get the name ManualPageHtml takes.
  ASSERT_TRUE(help->page().endsWith(".html"));
  EXPECT_NE(help->page(), "index.html");
  EXPECT_FALSE(ManualPageHtml(help->page().chopped(5).toStdString()).empty())
      << help->page().toStdString();

  // The search finds forms by words of their caption or page; Enter opens the first.
  KeyIn(help, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(help->focusWidget(), help->search());
  // keyClicks types one character at a time, so the search filter reacts as it would to a user.
  QTest::keyClicks(help->search(), "return on assets");
  int shown = 0;
  bool roaShown = false;
  QString first;
  // Counts the rows the filter leaves visible and remembers the first one, which Return is
  // expected to open.
  for (int row = 0; row < help->forms()->count(); ++row) {
    const QListWidgetItem* item = help->forms()->item(row);
    if (item->isHidden()) continue;
    // shown++ == 0 holds only for the first visible row.
    if (shown++ == 0) first = item->text();
    roaShown = roaShown || item->text() == QString::fromUtf8(FindForm("ROA_3_2")->caption.data());
  }
  EXPECT_TRUE(roaShown);
  // Having fewer visible rows than the total proves the search hid something; roaShown alone would
  // also pass with no filtering at all.
  EXPECT_LT(shown, help->forms()->count()) << "the search hides forms without the words";
  KeyIn(help, Qt::Key_Return);
  // Return in the search opens the first visible form, which makes it current and puts its caption
  // in the title.
  EXPECT_EQ(help->forms()->currentItem()->text(), first);
  EXPECT_EQ(help->windowTitle(), first + " - Vertora Help");

  // Escape hides the help window without deleting it. The next F1 returns the same pointer,
  // showing the form's page again.
  KeyIn(help, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
  // The same window comes back.
  KeyIn(form.window(), Qt::Key_F1);
  EXPECT_EQ(HelpShown(), help);
  EXPECT_EQ(help->page(), "ROA_3_2.html");
}

TEST(Help, TheSelectorsHelpMenuOpensTheContentsAndTheKeys) {
  BuiltWindow selector = BuildWindow(310);
  // The Help menu is added to the already built window; the loop below reads only the &Help entry
  // of its menu bar.
  AddHelpToSelector(*selector.host);
  QWidget* window = selector.host->widget();
  QStringList items;
  // Each item is written as its text, two spaces and its shortcut in portable form, with
  // separators as "----". One string comparison then checks the order, the texts, and that only
  // Contents has a key.
  for (const QAction* top : window->findChild<QMenuBar*>()->actions()) {
    if (top->text() != "&Help") continue;
    for (const QAction* item : top->menu()->actions()) {
      items << (item->isSeparator() ? QStringLiteral("----")
                                    : item->text() + QStringLiteral("  ") +
                                          item->shortcut().toString(QKeySequence::PortableText));
    }
  }
  EXPECT_EQ(items.join("\n"), "&Contents  F1\n&Keyboard Shortcuts  \n----\n&About Vertora...  ");

  ShowActive(window);
  KeyIn(window, Qt::Key_F1);
  HelpWindow* help = HelpShown();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->page(), "index.html");

  // Keyboard Shortcuts has no key, so it is triggered as an action. It reuses the open help window
  // and switches it to keys.html.
  MenuItem(window, "&Keyboard Shortcuts")->trigger();
  EXPECT_EQ(help->page(), "keys.html");
  const QString keys = help->browser()->toPlainText();
  // Each listed key must appear in the text of the keys page.
  for (const char* listed : {"F1", "Shift+F1", "Ctrl+Shift+T", "Ctrl+Shift+G", "Ctrl+Q", "Tape"})
    EXPECT_TRUE(keys.contains(QString::fromLatin1(listed))) << listed;
  SavePicture(help, "help_keys.png");
  help->close();
}

// Explain's window after a press, with what it was given; Copy checked,
// closed with Escape.
QString ExplainShown(QWidget* formWindow, const char* picture = nullptr) {
  // shown is filled inside the driver's action, which runs while the Shift+F1 press below is
  // blocked in the dialog's loop. If no explanation opens, it comes back empty, and the driver's
  // destructor fails the test.
  QString shown;
  ModalDriver driver;
  driver.expect(
      "the explanation", [](QWidget* w) { return qobject_cast<ExplainDialog*>(w) != nullptr; },
      [&shown, picture](QWidget* w) {
        auto* dialog = qobject_cast<ExplainDialog*>(w);
        shown = dialog->textView()->toPlainText();
        EXPECT_TRUE(dialog->textView()->isReadOnly());
        EXPECT_EQ(dialog->textView()->accessibleName(), "Explanation");
        EXPECT_TRUE(dialog->windowTitle().startsWith("Explain: "));
        if (picture != nullptr) SavePicture(dialog, picture);
        // Clearing the clipboard first means the comparison can only pass if Copy put the shown
        // text there.
        QApplication::clipboard()->clear();
        dialog->copyButton()->click();
        EXPECT_EQ(QApplication::clipboard()->text(), shown);
        KeyIn(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << "Escape closes it";
      });
  KeyIn(formWindow, Qt::Key_F1, Qt::ShiftModifier);
  return shown;
}

// The action is looked up by its exact text among the window's own actions. A missing one is a
// non-fatal failure and yields nullptr.
QAction* ExplainActionOf(QWidget* window) {
  for (QAction* action : window->actions()) {
    if (action->text() == "&Explain") return action;
  }
  ADD_FAILURE() << "no Explain";
  return nullptr;
}

TEST(Explain, ShowsTheFormulaWithTheNumbersOfThePress) {
  OpenForm form("ROA_3_2");
  ShowActive(form.window());
  QAction* explain = ExplainActionOf(form.window());
  ASSERT_NE(explain, nullptr);
  EXPECT_FALSE(explain->isEnabled()) << "off until a press";
  // -15 / 300 × 100 = -5.00, the figure the explanation must spell out.
  form.type("net_profit", "-15");
  form.type("total_assets", "300");
  form.click("ok");
  EXPECT_TRUE(explain->isEnabled());
  // The press is explained as it ran, not as the fields read later.
  form.type("total_assets", "600");
  const QString shown = ExplainShown(form.window(), "explain_dialog.png");
  // The minus signs are U+2212, the typographic minus the explanation writes, not ASCII hyphens.
  EXPECT_TRUE(
      shown.contains(QString::fromUtf8("Return on assets % = net profit / total assets × 100 = "
                                       "\u221215 / 300 × 100 = \u22125.00")))
      << shown.toStdString();
}

TEST(Explain, F1InItsWindowOpensThePageOfItsForm) {
  OpenForm form("ROA_3_2");
  ShowActive(form.window());
  form.type("net_profit", "-15");
  form.type("total_assets", "300");
  form.click("ok");
  // Declared outside the block so that, after the driver is destroyed, the test can see whether
  // the help window outlived the explanation dialog.
  QPointer<HelpWindow> help;
  {
    ModalDriver driver;
    driver.expect(
        "the explanation", [](QWidget* w) { return qobject_cast<ExplainDialog*>(w) != nullptr; },
        [&help](QWidget* dialog) {
          KeyIn(dialog, Qt::Key_F1);
          help = HelpShown();
          ASSERT_FALSE(help.isNull());
          EXPECT_EQ(help->page(), QString::fromStdString(ManualPageName("ROA_3_2")));
          EXPECT_EQ(help->parentWidget(), dialog);
          // Escape closes the explanation, which ends the modal loop of the Shift+F1 press.
          KeyIn(dialog, Qt::Key_Escape);
        });
    KeyIn(form.window(), Qt::Key_F1, Qt::ShiftModifier);
  }
  ASSERT_FALSE(help.isNull()) << "closed with the explanation";
  EXPECT_EQ(help->parentWidget(), form.window());
  help->close();
}

TEST(Explain, ANaNSaysWhichGuardOrMessageMadeIt) {
  OpenForm form("ROA_3_2");
  ShowActive(form.window());
  form.type("net_profit", "-15");
  // A zero denominator makes the result NaN, and the explanation must name that guard.
  form.type("total_assets", "0");
  form.click("ok");
  EXPECT_EQ(form.text("roa_pct"), "NaN");
  QString shown = ExplainShown(form.window());
  EXPECT_TRUE(shown.contains("= NaN: total assets is 0")) << shown.toStdString();

  // "abc" is refused as input, and the message box it brings is closed with Enter. The press still
  // leaves an explanation, whose NaN must cite the refusal.
  form.type("total_assets", "abc");
  {
    ModalDriver driver;
    driver.closeOtherMessagesByKey();
    form.click("ok");
  }
  shown = ExplainShown(form.window());
  EXPECT_TRUE(shown.contains("= NaN: ")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("total assets is 0")) << "the refused text, not the old guard";
}

TEST(Explain, AWorksheetExplainsItselfOrSaysItCannotYet) {
  OpenForm tvm("TVM");
  ShowActive(tvm.window());
  // 360 periods at 6 on a present value of 200000 and a future value of 0 give a payment of about
  // 1199.10, so the explanation must contain 1199.1.
  tvm.type("n", "360");
  tvm.type("i", "6");
  tvm.type("pv", "200000");
  tvm.type("fv", "0");
  tvm.click("solve_pmt");
  ASSERT_TRUE(ExplainActionOf(tvm.window())->isEnabled());
  const QString shown = ExplainShown(tvm.window(), "explain_tvm.png");
  EXPECT_TRUE(shown.contains("1199.1")) << shown.toStdString();

  OpenForm flows("CASH_FLOWS");
  ShowActive(flows.window());
  flows.type("rate", "10");
  // Flows of -100, 60 and 60 at 10 discount to -100 + 54.55 + 49.59 = 4.13, the sum the
  // explanation writes out term by term.
  flows.type("flows", "-100 60 60");
  {
    ModalDriver driver;
    // Any message box the press shows is closed with Enter, so the test does not wait on it.
    driver.closeOtherMessagesByKey();
    flows.click("ok");
  }
  const QString sum = ExplainShown(flows.window());
  EXPECT_TRUE(sum.contains("= \u2212100 + 60 / 1.1^1 + 60 / 1.1^2 = 4.13")) << sum.toStdString();

  OpenForm days("DATE");
  ShowActive(days.window());
  days.type("date1", "2024-01-01");
  days.type("date2", "2024-03-01");
  {
    ModalDriver driver;
    driver.closeOtherMessagesByKey();
    days.click("solve_days");
  }
  ModalDriver driver;
  // The date worksheet has no explanation. Shift+F1 brings a message box instead, which the driver
  // closes with OK.
  driver.expectMessage("Explain", "No explanation for this worksheet yet.");
  KeyIn(days.window(), Qt::Key_F1, Qt::ShiftModifier);
}

}  // namespace
}  // namespace vertora::gui_test
