// A form's window with a scenario file, as a document window: the title
// names the file and marks changed inputs, Save writes back to the file the
// window was opened from or saved to, the file dialogs start in the folder
// last used and suggest a name from the form's caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "keep/scenario.h"
#include "platform/keeping/keep_actions.h"
#include "tests/gui/gui_helpers.h"
#include "tests/gui/keep_fixture.h"

namespace vertora::gui_test {
namespace {

const QString kRoaTitle =
    QStringLiteral("roa-return-on-assets.vertora[*] \u2014 2. ROA (Return on Assets)");

// Answers the next save dialog with `path`; `offered` and `folder` receive
// the name and the folder it offered first.
void AnswerSaveDialog(ModalDriver& driver, const QString& path, QString* offered, QString* folder) {
  driver.expect(
      "Save Scenario", [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
      [=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(dialog->windowTitle(), "Save Scenario");
        *offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        *folder = dialog->directory().absolutePath();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        static_cast<QDialog*>(dialog)->accept();
      });
}

QString NetProfitSaved(const QString& path) {
  const FormRequest saved = ReadScenarioFile(path.toStdString());
  for (const auto& [id, text] : saved.run.fields) {
    if (id == saved.form->inputNamed("net_profit")->id) return QString::fromStdU16String(text);
  }
  return {};
}

TEST_F(KeepTest, SavedScenarioNamesTheTitleMarksChangesAndSavesBackWithoutAsking) {
  const QString path = QDir(data.path()).filePath("roa-return-on-assets.vertora");
  OpenForm roa("ROA_3_2");
  ShowActive(roa.window());
  EXPECT_EQ(roa.window()->windowTitle(), "2. ROA (Return on Assets)");
  roa.type("net_profit", "-15");
  roa.type("total_assets", "300");
  {
    ModalDriver driver;
    QString offered, folder;
    AnswerSaveDialog(driver, path, &offered, &folder);
    PressKey(roa.field("net_profit"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(offered, "roa-return-on-assets.vertora");  // from the caption, not "roa_3_2"
  }
  EXPECT_EQ(roa.window()->windowTitle(), kRoaTitle);
  EXPECT_EQ(roa.window()->windowFilePath(), path);
  EXPECT_FALSE(roa.window()->isWindowModified());

  roa.type("net_profit", "-20");
  EXPECT_TRUE(roa.window()->isWindowModified());
  roa.type("net_profit", "-15");  // as saved again
  EXPECT_FALSE(roa.window()->isWindowModified());
  roa.type("net_profit", "-20");
  ShowActive(roa.window());
  {
    ModalDriver unexpected;  // Save asks nothing: the window has its file
    PressKey(roa.field("net_profit"), Qt::Key_S, Qt::ControlModifier);
  }
  EXPECT_FALSE(roa.window()->isWindowModified());
  EXPECT_EQ(NetProfitSaved(path), "-20");

  // Save As asks again, offering the window's file.
  ShowActive(roa.window());
  ModalDriver driver;
  QString offered, folder;
  AnswerSaveDialog(driver, QDir(data.path()).filePath("copy.vertora"), &offered, &folder);
  PressKey(roa.field("net_profit"), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QDir(folder).filePath(offered), path);
  EXPECT_EQ(roa.window()->windowFilePath(), QDir(data.path()).filePath("copy.vertora"));
}

TEST_F(KeepTest, ReopenedScenarioKeepsItsFileAndDialogsStartInTheFolderLastUsed) {
  QTemporaryDir elsewhere;
  const QString path = QDir(elsewhere.path()).filePath("my roa.vertora");
  {
    OpenForm roa("ROA_3_2");
    ShowActive(roa.window());
    roa.type("net_profit", "-15");
    roa.type("total_assets", "300");
    roa.click("ok");
    ModalDriver driver;
    QString offered, folder;
    AnswerSaveDialog(driver, path, &offered, &folder);
    PressKey(roa.field("net_profit"), Qt::Key_S, Qt::ControlModifier);
  }
  // Another form's window opens the file in a window of its form.
  OpenForm tvm("TVM");
  ShowActive(tvm.window());
  ModalDriver driver;
  driver.expectWindow(326, [&](QWidget* window) {
    ShowActive(window);
    QApplication::processEvents();  // the scenario's keys are pressed once it shows
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("my roa.vertora[*] \u2014 2. ROA (Return on Assets)"));
    EXPECT_FALSE(window->isWindowModified());
    auto* netProfit = qobject_cast<QLineEdit*>(HostOf(window).control(1017));
    EXPECT_EQ(netProfit->text(), "-15");
    netProfit->setText("-30");
    EXPECT_TRUE(window->isWindowModified());
    PressKey(netProfit, Qt::Key_S, Qt::ControlModifier);  // no dialog: its file
    EXPECT_FALSE(window->isWindowModified());
    window->close();
  });
  OpenScenarioFile(path, tvm.host);
  EXPECT_EQ(NetProfitSaved(path), "-30");
  EXPECT_EQ(tvm.window()->windowTitle(), "1. Time value of money")
      << "the other window keeps its own";

  // A new form's Save starts in the folder of the file last opened or saved.
  ShowActive(tvm.window());
  QString offered, folder;
  AnswerSaveDialog(driver, QDir(elsewhere.path()).filePath("tvm.vertora"), &offered, &folder);
  PressKey(tvm.field("n"), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(folder, QDir(elsewhere.path()).absolutePath());
  driver.expect(
      "Open Scenario", [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
      [&](QWidget* w) {
        EXPECT_EQ(qobject_cast<QFileDialog*>(w)->directory().absolutePath(),
                  QDir(elsewhere.path()).absolutePath());
        qobject_cast<QDialog*>(w)->reject();
      });
  AskAndOpenScenario(tvm.host);
}

}  // namespace
}  // namespace vertora::gui_test
