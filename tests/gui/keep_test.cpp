// Keeping the user's work on Qt: remembered inputs, the tape on every
// press, the tape window and scenario files, each test in a data folder of
// its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/catalogue.h"
#include "app/selector.h"
#include "forms/field_keys.h"
#include "forms/utf.h"
#include "keep/atomic_file.h"
#include "keep/scenario.h"
#include "platform/keeping/form_keeper.h"
#include "platform/keeping/keep_actions.h"
#include "platform/keeping/tape_window.h"
#include "platform/window/qt_text.h"
#include "tests/gui/gui_helpers.h"
#include "tests/gui/keep_fixture.h"

namespace vertora::gui_test {
namespace {

// Closes every modal window that opens (message boxes, schedules, reports)
// while it lives.
class CloseModals {
 public:
  CloseModals() {
    // A zero-interval timer fires each time the event loop runs, nested modal loops included, so
    // each modal dialog is rejected soon after it opens.
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        // Only QDialog subclasses are rejected; any other modal widget stays open.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      }
    });
    timer_.start(0);
  }

 private:
  // The timer is a member, so closing stops when the CloseModals goes out of scope.
  QTimer timer_;
};

void Close(OpenForm& form) {
  form.window()->close();
}

TEST_F(KeepTest, FormReopensWithItsInputsAndNoResults) {
  {
    OpenForm roa("ROA_3_2");
    roa.type("net_profit", "-15");
    roa.type("total_assets", "300");
    roa.click("ok");
    // -15 / 300 × 100 = -5.00.
    ASSERT_EQ(roa.text("roa_pct"), "-5.00");
    // Kept at the press already: a program killed now brings them back.
    const FormKeeper afterCrash(data.path());
    // Two inputs are remembered: net_profit and total_assets.
    EXPECT_EQ(afterCrash.rememberedInputs(*roa.description).size(), 2u);
    // This is changed after the press, so only the close can keep 600, which the reopened form
    // then shows.
    roa.type("total_assets", "600");
    Close(roa);
  }
  // A new keeper over the same data folder knows only what is on disk.
  const FormKeeper restarted(data.path());
  // install takes a non-const pointer, hence the cast. The fixture's keeper is put back below,
  // before the TVM part, since this one dies at the end of the test.
  FormKeeper::install(const_cast<FormKeeper*>(&restarted));
  OpenForm again("ROA_3_2");
  EXPECT_EQ(again.text("net_profit"), "-15");
  EXPECT_EQ(again.text("total_assets"), "600");
  // Results are not kept, so the result field opens empty.
  EXPECT_EQ(again.text("roa_pct"), "");
  FormKeeper::install(&keeper);

  // With the fixture's keeper back, the TVM part shows that typing alone, with no press, is kept
  // when the window closes.
  OpenForm tvm("TVM");
  tvm.type("n", "360");
  Close(tvm);
  OpenForm tvmAgain("TVM");
  EXPECT_EQ(tvmAgain.text("n"), "360");
}

TEST_F(KeepTest, ClearEmptiesTheFormAndRememberingOffKeepsNothing) {
  OpenForm roa("ROA_3_2");
  ShowActive(roa.window());
  roa.type("net_profit", "-15");
  roa.type("total_assets", "300");
  roa.click("ok");
  // Ctrl+Shift+Delete in a field clears every field of the form, the result included.
  PressKey(roa.field("net_profit"), Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(roa.text("net_profit"), "");
  EXPECT_EQ(roa.text("total_assets"), "");
  EXPECT_EQ(roa.text("roa_pct"), "");

  // The switch is stored in QSettings under keep/rememberInputs, which the fixture removes before
  // and after each test.
  keeper.setRemembersInputs(false);
  EXPECT_FALSE(QSettings().value("keep/rememberInputs").toBool());
  roa.type("net_profit", "7");
  roa.type("total_assets", "300");
  roa.click("ok");
  Close(roa);
  OpenForm again("ROA_3_2");
  EXPECT_EQ(again.text("net_profit"), "");
  // The file is absent even though the first press ran with remembering on.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file("inputs.json"))));
}

// A text each input takes: its first keyword, a date, a list, or a number.
QString SampleText(const Input& input) {
  // Choice inputs get their first keyword, so each drop-down gets a value it accepts.
  if (input.rule == InputRule::Choice) return ToQt(input.choices.front());
  if (input.rule == InputRule::Text) {
    // Text inputs whose rule name begins with "date" get a date; other text inputs get
    // "-100;60*2".
    return input.textRule != nullptr && input.textRule->name.starts_with("date")
               ? QStringLiteral("2024-01-31")
               : QStringLiteral("-100;60*2");
  }
  // Every other input gets 12.
  return QStringLiteral("12");
}

TEST_F(KeepTest, EveryPressOfEveryFormAddsOneEntryWithTheFiguresShown) {
  // The closer rejects any modal window a press opens, so the loop over all forms never blocks.
  const CloseModals closer;
  std::size_t presses = 0;
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(form->className);
    OpenForm open(form->className);
    for (const Input* input : DistinctInputs(*form)) {
      // Fields are set through the host directly instead of by typing.
      open.host.setItemText(input->id, SampleText(*input).toStdU16String());
    }
    for (const Section& section : form->sections) {
      open.click(section.name);
      ++presses;
      // The tape is reread from disk after each press, so the count proves that each press
      // appended exactly one entry right away.
      const TapeContents written = tape();
      ASSERT_EQ(written.entries.size(), presses);
      const TapeEntry& entry = written.entries.back();
      EXPECT_EQ(entry.form, form->className);
      // press holds the section name of the one button pressed.
      EXPECT_EQ(entry.press, std::vector<std::string>{std::string(section.name)});
      EXPECT_EQ(entry.results.size(), section.results.size());
      // Each kept result must match, as text, what the window shows.
      for (const auto& [name, text] : entry.results) {
        EXPECT_EQ(QString::fromStdString(text), open.text(name)) << name;
      }
    }
    Close(open);
  }
}

TEST_F(KeepTest, TapeWindowLoadsCompleteEntriesFiltersCopiesDeletesAndReopens) {
  {
    const CloseModals closer;
    OpenForm roa("ROA_3_2");
    // Three presses of -15, 30 and 45 over 300 give -5.00, 10.00 and 15.00.
    for (const char* profit : {"-15", "30", "45"}) {
      roa.type("net_profit", profit);
      roa.type("total_assets", "300");
      roa.click("ok");
    }
    Close(roa);
  }
  // The last write cut short by a crash.
  std::ofstream(file("tape.jsonl"), std::ios::app)
      << R"({"time":"2026-01-01T00:00:00+00:00","form":"ROA)";
  // A fresh keeper reads the tape with its cut line. It reports the problem once and loads the
  // three complete entries.
  FormKeeper fresh(data.path());
  FormKeeper::install(&fresh);
  TapeWindow window(fresh, nullptr);
  EXPECT_NE(fresh.takeTapeProblem().indexOf("cut short"), -1);
  EXPECT_EQ(fresh.takeTapeProblem(), "");  // said once
  ShowActive(&window);
  QTableView* view = window.view();
  ASSERT_EQ(view->model()->rowCount(), 3);
  EXPECT_EQ(view->currentIndex().row(), 2);  // the newest in view
  // Row 1 is the second press, whose inputs include 30.
  EXPECT_NE(view->model()->index(1, TapeModel::Inputs).data().toString().indexOf("30"), -1);

  // "45.0" matches nothing: the input reads 45 and the result 15.00.
  window.filter()->setText("45.0");
  ASSERT_EQ(view->model()->rowCount(), 0);
  window.filter()->setText("15.00");
  ASSERT_EQ(view->model()->rowCount(), 1);  // 45 / 300
  window.filter()->clear();

  // Rows 0 and 2 are selected but not row 1, so the copy holds two rows with a gap between them.
  view->selectRow(0);
  view->selectionModel()->select(view->model()->index(2, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  window.copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  // The clipboard carries the same rows three ways: tab-separated values with a header, an HTML
  // table, and plain text.
  const QString tsv = QString::fromUtf8(copied->data("text/tab-separated-values"));
  EXPECT_EQ(tsv.count('\n'), 3);  // the header and two rows
  EXPECT_TRUE(tsv.startsWith("Time\tForm\tInputs\tResults\tMessages\n"));
  EXPECT_NE(copied->html().indexOf("<table"), -1);
  // -5.00 is row 0's result, which shows that the first selected row was copied.
  EXPECT_NE(copied->text().indexOf("-5.00"), -1);

  {
    // Delete asks first, as Clear does; Cancel deletes nothing.
    ModalDriver driver;
    // Two expectations are queued, Cancel and then Yes. Each deleteSelection opens the question
    // modally, and the driver answers it with the next one.
    for (auto answer : {QMessageBox::Cancel, QMessageBox::Yes}) {
      driver.expect(
          "Delete question", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
          [answer](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            EXPECT_EQ(box->windowTitle(), "Delete");
            EXPECT_EQ(box->text(),
                      "Delete the 2 selected entries of the tape? This cannot be undone.");
            // Cancel is the default button, so a stray Enter deletes nothing.
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                      box->button(QMessageBox::Cancel));
            box->button(answer)->click();
          });
      window.deleteSelection();
      if (answer == QMessageBox::Cancel) {
        ASSERT_EQ(tape().entries.size(), 3u);
      }
    }
  }
  // After Yes, rows 0 and 2 are gone. Only the entry for 30 remains, with a result of 30 / 300 ×
  // 100 = 10.00.
  ASSERT_EQ(view->model()->rowCount(), 1);
  ASSERT_EQ(tape().entries.size(), 1u);
  EXPECT_EQ(tape().entries[0].results[0].second, "10.00");

  // Return on the current row reopens the entry's form as a window. The driver checks the field
  // texts the entry restored, then closes the window.
  view->setCurrentIndex(view->model()->index(0, 0));
  ModalDriver driver;
  driver.expectWindow(326, [](QWidget* form) {
    EXPECT_EQ(HostOf(form).itemText(1017), u"30");
    EXPECT_EQ(HostOf(form).itemText(1020), u"");
    form->close();
  });
  PressKey(view, Qt::Key_Return);
  // The fixture's keeper is reinstalled before the local fresh keeper is destroyed, so no pointer
  // to it stays installed.
  FormKeeper::install(&keeper);
}

// The Form column reads as the window does (its caption and the key's
// text), the Time column as the desktop writes its local time; the CSV
// keeps the tape's ISO time for other programs.
TEST_F(KeepTest, TapeEntriesReadByCaptionAndKeyAtTheDesktopsLocalTime) {
  // 09:14:05 at +01:00 is 08:14:05 UTC; the Time column must show that instant in the desktop's
  // local zone.
  const char kTime[] = "2026-03-02T09:14:05+01:00";
  const struct {
    const char* form;
    const char* press;
    const char* shown;
  } entries[] = {
      {"ROA_3_2", "ok", "2. ROA (Return on Assets) \u2014 OK"},
      {"TVM", "solve_pmt", "1. Time value of money \u2014 Solve PMT"},
  };
  for (const auto& [className, press, shown] : entries) {
    const FormSpec& form = *FindForm(className);
    // Entries are run headlessly with only the press set, then appended straight to the tape file;
    // an empty string from append means it succeeded.
    HeadlessRequest request;
    request.presses = {form.sectionNamed(press)->button};
    ASSERT_EQ(
        keeper.tapeFile().append(TapeEntryOf(form, request, RunHeadless(form, request), kTime)),
        "");
  }
  TapeWindow window(keeper, nullptr);
  const QAbstractItemModel* shown = window.view()->model();
  // The expected text is built from the UTC instant, so the check holds in whatever time zone the
  // tests run.
  const QString local = QLocale().toString(
      QDateTime(QDate(2026, 3, 2), QTime(8, 14, 5), Qt::UTC).toLocalTime(), QLocale::ShortFormat);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(shown->index(row, TapeModel::Form).data().toString(),
              QString::fromUtf8(entries[row].shown));
    EXPECT_EQ(shown->index(row, TapeModel::Time).data().toString(), local);
  }
  // "solve pmt" matches the key's text "Solve PMT" regardless of case, leaving only the TVM entry.
  window.filter()->setText("solve pmt");
  EXPECT_EQ(shown->rowCount(), 1);
  window.filter()->clear();
  const QString csv = QDir(data.path()).filePath("tape.csv");
  ModalDriver driver;
  // The save dialog is answered with the CSV filter and a path in the data folder. The file must
  // then hold the ISO time as the tape stores it.
  ExpectSaveDialog(driver, "Save Tape", "CSV files (*.csv)", csv);
  window.saveAs();
  EXPECT_NE(ReadFile(csv).indexOf(QString::fromLatin1(kTime)), -1);
}

// Takes down every message box that opens while it lives, noting its text.
class MessageLog {
 public:
  // Like CloseModals, but limited to QMessageBox, and each text is recorded before the box is
  // rejected.
  MessageLog() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->reject();
      }
    });
    timer_.start(0);
  }
  QStringList texts;

 private:
  QTimer timer_;
};

// The line at the foot of a form's window while a write fails; nullptr when none was shown yet.
QLabel* KeepingStatus(const OpenForm& form) {
  // window()->window() climbs to the top-level window, where the status label is found by its
  // object name.
  return form.window()->window()->findChild<QLabel*>(QStringLiteral("keepStatus"));
}

TEST_F(KeepTest, FailedWritesAreToldAndMarkedUntilAWriteSucceeds) {
  // Its destructor clears the fault hook even when an ASSERT ends the test early, so later tests
  // write normally.
  struct HookOff {
    ~HookOff() { SetFileFaultHookForTesting({}); }
  } hookOff;
  MessageLog log;
  OpenForm roa("ROA_3_2");
  roa.window()->show();
  roa.type("net_profit", "-15");
  roa.type("total_assets", "300");
  // A full disk: neither the tape nor the inputs take anything.
  SetFileFaultHookForTesting([](FileStep step, const std::filesystem::path&) {
    // Creating a file succeeds, but every other step fails with ENOSPC, so nothing reaches disk.
    return step == FileStep::Create ? 0 : ENOSPC;
  });
  // Across three presses the line stays shown with the same text, while boxes come only at the
  // first failure.
  for (int press = 1; press <= 3; ++press) {
    roa.click("ok");
    QLabel* status = KeepingStatus(roa);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "Not saved: disk full");
    EXPECT_EQ(status->accessibleName(), "Keeping status");
  }
  EXPECT_EQ(tape().entries.size(), 0u);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file("inputs.json"))));
  // Told in a box when it starts, for the tape and for the inputs; then by the line.
  ASSERT_EQ(log.texts.size(), 2) << log.texts.join(" | ").toStdString();
  EXPECT_TRUE(log.texts[0].startsWith("This calculation could not be added to the tape: "));
  EXPECT_TRUE(log.texts[1].startsWith("The inputs of this form could not be kept: "));

  // A read-only folder: the tape takes the entry (it is appended in place),
  // the inputs cannot be replaced. Only that is told.
  SetFileFaultHookForTesting([](FileStep step, const std::filesystem::path&) {
    // EROFS comes on file creation alone; every other step succeeds.
    return step == FileStep::Create ? EROFS : 0;
  });
  roa.click("ok");
  EXPECT_EQ(tape().entries.size(), 1u);
  EXPECT_EQ(KeepingStatus(roa)->text(), "Not saved: read-only folder");
  // Still two boxes: a change in the reason opens no new box.
  EXPECT_EQ(log.texts.size(), 2);

  // With the hook cleared, one good write hides the line and inputs.json appears.
  SetFileFaultHookForTesting({});
  roa.click("ok");
  EXPECT_FALSE(KeepingStatus(roa)->isVisible());
  EXPECT_EQ(tape().entries.size(), 2u);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(file("inputs.json"))));
}

TEST_F(KeepTest, DamagedInputsAreSetAsideWithOneMessageAndOtherFormsKeepTheirs) {
  // TVM's entry is well formed; ROA's value ends in byte 0xFF, which is not valid UTF-8.
  std::ofstream(file("inputs.json"), std::ios::binary)
      << "{\"TVM\": {\"n\": \"360\", \"pv\": \"777\"}, \"ROA_3_2\": {\"net_profit\": \"5\xFF\"}}";
  FormKeeper restarted(data.path());
  FormKeeper::install(&restarted);
  MessageLog log;
  {
    OpenForm tvm("TVM");
    // TVM's inputs still load from the damaged file.
    EXPECT_EQ(tvm.text("pv"), "777");
    // The short wait lets queued events, such as the log's timer, run before the close.
    QTest::qWait(20);
    Close(tvm);
  }
  {
    OpenForm roa("ROA_3_2");
    // ROA's damaged value is not brought back.
    EXPECT_EQ(roa.text("net_profit"), "");
    roa.type("net_profit", "4");
    QTest::qWait(20);
    Close(roa);
  }
  // Exactly one message comes for the damaged file, and it names inputs.json.damaged, where the
  // file was set aside.
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_NE(log.texts[0].indexOf("inputs.json.damaged"), -1) << log.texts[0].toStdString();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(file("inputs.json.damaged"))));
  // After ROA's write, TVM's kept inputs survive in the new file.
  OpenForm tvm("TVM");
  EXPECT_EQ(tvm.text("pv"), "777");
  FormKeeper::install(&keeper);
}

TEST_F(KeepTest, ScenarioSavedFromAFormOpensWithTheSameInputsAndResults) {
  const QString path = QDir(data.path()).filePath("loan.vertora");
  {
    OpenForm tvm("TVM");
    ShowActive(tvm.window());
    for (const auto& [name, text] :
         {std::pair{"n", "360"}, {"i", "6"}, {"pv", "200000"}, {"fv", "0"}}) {
      tvm.type(name, text);
    }
    tvm.click("solve_pmt");
    ModalDriver driver;
    ExpectSaveDialog(driver, "Save Scenario", "Vertora scenarios (*.vertora)", path);
    // Ctrl+S in a field saves a scenario, and the driver answers the save dialog with the path.
    PressKey(tvm.field("n"), Qt::Key_S, Qt::ControlModifier);
  }
  // The scenario records the form and the single press of solve_pmt.
  const FormRequest saved = ReadScenarioFile(path.toStdString());
  EXPECT_EQ(saved.form->className, "TVM");
  EXPECT_EQ(saved.run.presses, std::vector<int>{saved.form->sectionNamed("solve_pmt")->button});
  // Saving adds the file to the recent list, where it is the only entry.
  EXPECT_EQ(keeper.recentScenarios(), QStringList{path});

  // With remembering off, the other form's values can come only from the scenario.
  keeper.setRemembersInputs(false);
  OpenForm other("TVM");
  ModalDriver unexpected;  // fails the test on any message
  OpenScenarioFile(path, other.host);
  EXPECT_EQ(other.text("n"), "360");
  // The result comes back as well as the inputs.
  EXPECT_EQ(other.text("pmt"), "-1199.10");
}

TEST_F(KeepTest, BadScenarioIsToldOnceAndChangesNothing) {
  const QString path = QDir(data.path()).filePath("bad.vertora");
  QFile bad(path);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // net_profit is given as a JSON number where the scenario requires text, so reading the file
  // fails.
  bad.write(
      R"({"format": "vertora-scenario", "version": 1, "form": "ROA_3_2", "fields": {"net_profit": 5}})");
  bad.close();
  OpenForm roa("ROA_3_2");
  roa.type("net_profit", "1");
  ModalDriver driver;
  driver.expect(
      "warning", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
      [&path](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        EXPECT_EQ(box->windowTitle(), "Open Scenario");
        EXPECT_TRUE(box->text().startsWith(path + ": ")) << box->text().toStdString();
        EXPECT_NE(box->text().indexOf("must be a text"), -1);
        box->accept();
      });
  OpenScenarioFile(path, roa.host);
  // The typed 1 stays: a bad scenario changes nothing in the form.
  EXPECT_EQ(roa.text("net_profit"), "1");
}

}  // namespace
}  // namespace vertora::gui_test

namespace vertora::gui_test {
namespace {

TEST_F(KeepTest, SelectorOpensTheTapeByKeyAndItsPartsAreNamed) {
  BuiltWindow selector = BuildWindow(kSelectorTemplateId);
  // The Tape and Remember Inputs items checked below are found only after this call.
  InstallSelectorKeeping(*selector.host);
  ShowActive(selector.host->widget());
  EXPECT_EQ(MenuItem(selector.host->widget(), "&Tape")->shortcut(), QKeySequence("Ctrl+T"));
  QAction* remember = MenuItem(selector.host->widget(), "Remember &Inputs");
  ASSERT_NE(remember, nullptr);
  // It is checked even though the fixture removed the keep settings, so with nothing stored,
  // remembering is on.
  EXPECT_TRUE(remember->isCheckable() && remember->isChecked());
  ModalDriver driver;
  // Ctrl+T opens the tape window modally; the driver matches it by object name and rejects it.
  driver.expect(
      "tape window", [](QWidget* w) { return w->objectName() == "tapeWindow"; },
      [](QWidget* w) {
        auto* tape = static_cast<TapeWindow*>(w);
        EXPECT_EQ(tape->windowTitle(), "Tape");
        EXPECT_EQ(tape->filter()->accessibleName(), "Filter");
        EXPECT_EQ(tape->view()->accessibleName(), "Tape entries");
        const std::vector<QWidget*> stops = TabStops(tape->filter());
        ASSERT_GE(stops.size(), 2u);
        EXPECT_EQ(stops[1], tape->view());  // Tab: the filter, then the entries
        tape->reject();
      });
  PressKey(selector.host->widget(), Qt::Key_T, Qt::ControlModifier);
}

}  // namespace
}  // namespace vertora::gui_test

namespace vertora::gui_test {
namespace {

// A picture of the tape window for README, into $VERTORA_SCREENSHOT_DIR when
// set; scripts/screenshots.sh runs it on a virtual X display.
TEST_F(KeepTest, TapeScreenshot) {
  const struct {
    const char* form;
    std::vector<std::pair<const char*, std::u16string>> fields;
    const char* press;
  } presses[] = {
      {"ROA_3_2", {{"net_profit", u"120000"}, {"total_assets", u"1500000"}}, "ok"},
      {"TVM", {{"n", u"360"}, {"i", u"6"}, {"pv", u"200000"}, {"fv", u"0"}}, "solve_pmt"},
      {"TVM", {{"n", u"360"}, {"pv", u"200000"}, {"pmt", u"-1300"}, {"fv", u"0"}}, "solve_i"},
      {"CASH_FLOWS", {{"rate", u"10"}, {"flows", u"-10000; 3000; 4200; 6800"}}, "ok"},
  };
  for (const auto& [className, fields, press] : presses) {
    const FormSpec& form = *FindForm(className);
    HeadlessRequest request;
    // Every distinct input gets a field in the request, empty unless this press names it, so the
    // request covers the whole form.
    for (const Input* input : DistinctInputs(form)) {
      std::u16string text;
      for (const auto& [name, given] : fields)
        if (input->name == name) text = given;
      request.fields.emplace_back(input->id, text);
    }
    request.presses = {form.sectionNamed(press)->button};
    ASSERT_EQ(keeper.tapeFile().append(TapeEntryOf(form, request, RunHeadless(form, request),
                                                   "2026-03-02T09:14:05+01:00")),
              "");
  }
  QTemporaryDir scratch;
  // With no screenshot folder set, the picture goes to a scratch folder that is deleted with the
  // test, so the grab and save still run.
  const QString folder = qEnvironmentVariableIsEmpty("VERTORA_SCREENSHOT_DIR")
                             ? scratch.path()
                             : qEnvironmentVariable("VERTORA_SCREENSHOT_DIR");
  ASSERT_TRUE(QDir().mkpath(folder));
  TapeWindow window(keeper, nullptr);
  window.resize(1000, 300);
  window.show();
  // processEvents lets the shown window lay out and paint before it is grabbed.
  QApplication::processEvents();
  const QPixmap picture = window.grab();
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(picture.save(QDir(folder).filePath("tape-window.png")));
}

}  // namespace
}  // namespace vertora::gui_test
