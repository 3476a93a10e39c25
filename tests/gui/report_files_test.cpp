// Save As and Export PDF of the report window on Qt: real file dialogs,
// real files in a temporary folder, and the PDF read back with pdftotext.
#include "report/report_files.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "investment/payment_plan.h"
#include "platform/shell/qt_report_host.h"
#include "report/report_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// The rate is one percent per period, so the first payment's interest is 1000.00 of the 100000
// borrowed. The PDF tests check the printed rows against this.
constexpr MortgagePlanInput kPlan{.amount = 100000, .ratePercent = 1, .periods = 12};

// The plan's report window, shown over nothing, on the real Qt report host.
class ReportFilesTest : public testing::Test {
 protected:
  // Members are built in their declared order, so report exists before host wraps it. The real
  // report host is installed before onInitDialog runs, and the destructor clears it so no later
  // test holds a pointer to this fixture's platform.
  ReportFilesTest()
      : report([] { return BuildPaymentPlanText(kPlan); },
               [] { return BuildPaymentPlanCsv(kPlan); }),
        host(report, nullptr) {
    SetReportHost(&platform);
    report.onInitDialog(host);
    host.widget()->show();
  }
  ~ReportFilesTest() override { SetReportHost(nullptr); }

  void expectSaveDialog(const QString& caption, const QString& filter, const QString& fileName) {
    ExpectSaveDialog(driver, caption, filter, fileName);
  }
  void expectErrorBox(const QString& text) {
    driver.expect(
        QStringLiteral("error box \"%1\"").arg(text),
        [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
        [text](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          EXPECT_EQ(box->windowTitle(), "ERROR !!!");
          EXPECT_EQ(box->text(), text);
          EXPECT_EQ(box->icon(), QMessageBox::Critical);
          box->button(QMessageBox::Ok)->click();
        });
  }
  // Hidden entries are listed too, so a temporary file left behind by a save would show up here.
  QStringList filesInFolder() const {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir folder;
  QtReportHost platform;
  ReportWindow report;
  QtDialogHost host;
  ModalDriver driver;
};

// The same base name is given twice, and the chosen filter's extension is appended, so the folder
// ends with plan.txt and plan.csv (entryList sorts by name).
TEST_F(ReportFilesTest, SaveAsWritesTheTextOrTheCsvAndNothingElse) {
  ASSERT_TRUE(folder.isValid());
  expectSaveDialog("Save As", "Text files (*.txt)", folder.filePath("plan"));
  host.runCommand(kSaveAsCommand);
  expectSaveDialog("Save As", "CSV files (*.csv)", folder.filePath("plan"));
  host.runCommand(kSaveAsCommand);

  EXPECT_EQ(filesInFolder(), (QStringList{"plan.csv", "plan.txt"})) << "no temporary file is left";
  // The text file holds ReportTextFile's form of the plan, not the bare report text.
  EXPECT_EQ(ReadFile(folder.filePath("plan.txt")),
            QString::fromStdString(ReportTextFile(BuildPaymentPlanText(kPlan))));
  EXPECT_EQ(ReadFile(folder.filePath("plan.csv")),
            QString::fromStdString(BuildPaymentPlanCsv(kPlan)));
}

TEST_F(ReportFilesTest, AFailedSaveSaysWhyLeavesNoFileAndKeepsTheText) {
  ASSERT_TRUE(folder.isValid());
  // The parent folder does not exist, so the write fails and the system's reason is shown after
  // the fixed prefix.
  const QString missing = folder.filePath("no-such-folder/plan.txt");
  expectSaveDialog("Save As", "Text files (*.txt)", missing);
  expectErrorBox("Could not save the report: No such file or directory");
  host.runCommand(kSaveAsCommand);

  EXPECT_TRUE(filesInFolder().isEmpty());
  // After the failure the report's text area still holds the plan.
  EXPECT_EQ(host.itemText(kReportTextArea), BuildPaymentPlanText(kPlan));
}

TEST_F(ReportFilesTest, ReplacingAFileLeavesEitherTheOldOrTheWholeNewOne) {
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("plan.txt");
  // An empty return means the write succeeded; any other text is the error message.
  EXPECT_EQ(platform.writeFileAtomically(path.toStdU16String(), "old"), u"");
  EXPECT_EQ(platform.writeFileAtomically(path.toStdU16String(), "new text"), u"");
  EXPECT_EQ(ReadFile(path), "new text");
  // A folder in the way: the write fails and the folder stays as it was.
  ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
  // Writing onto a directory's path fails, and the next line checks that nothing new is left
  // beside it.
  EXPECT_NE(platform.writeFileAtomically(folder.filePath("taken").toStdU16String(), "x"), u"");
  EXPECT_EQ(filesInFolder(), (QStringList{"plan.txt", "taken"}));
}

TEST_F(ReportFilesTest, ExportPdfWritesThePagesPrintWouldPrint) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
  ASSERT_TRUE(folder.isValid());
  expectSaveDialog("Export PDF", "PDF files (*.pdf)", folder.filePath("plan"));
  host.runCommand(kExportPdfCommand);

  ASSERT_EQ(filesInFolder(), QStringList{"plan.pdf"});
  const QStringList pages = PdfPageTexts(folder.filePath("plan.pdf"));
  ASSERT_EQ(pages.size(), 1);
  const QString text = pages.front().simplified();
  EXPECT_TRUE(text.contains("MORTGAGE CALCULATOR")) << text.toStdString();
  // Row 1 traced: 100000 × 1% gives 1000.00 interest, 8884.88 − 1000.00 gives 7884.88 principal,
  // and 100000 − 7884.88 leaves 92115.12. Row 12 ends the balance at 0.00.
  EXPECT_TRUE(text.contains("1 month: 8884.88 1000.00 7884.88 92115.12")) << text.toStdString();
  EXPECT_TRUE(text.contains("12 month: 8884.88 87.97 8796.91 0.00")) << text.toStdString();
  EXPECT_TRUE(text.contains("Vertora v1.4 - business finance calculator")) << text.toStdString();
}

// The 360-row plan is put straight into the text area instead of building another report. The file
// name already ends in .pdf, and the result is plan.pdf with no second extension.
TEST_F(ReportFilesTest, ALongReportExportsOnePdfPagePerPrintedPage) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
  ASSERT_TRUE(folder.isValid());
  const std::u16string plan = BuildPaymentPlanText({100000, 1, 360});
  host.setItemText(kReportTextArea, plan);
  expectSaveDialog("Export PDF", "PDF files (*.pdf)", folder.filePath("plan.pdf"));
  host.runCommand(kExportPdfCommand);

  const QStringList pages = PdfPageTexts(folder.filePath("plan.pdf"));
  // Page 1 ends with row 60 and page 2 starts at 61 without repeating it. The last page holds row
  // 360 and the footer line.
  ASSERT_EQ(pages.size(), 6);
  EXPECT_TRUE(pages[0].contains("60 month:")) << "the last row of the first page";
  EXPECT_TRUE(pages[1].contains("61 month:"));
  EXPECT_FALSE(pages[1].contains("60 month:"));
  EXPECT_TRUE(pages[5].contains("360 month:"));
  EXPECT_TRUE(pages[5].contains("Vertora v1.4 - business finance calculator"));
}

}  // namespace
}  // namespace vertora::gui_test
