// The print path end to end: the plan form, the report window's Print menu
// item and QtReportHost on a real CUPS server; and the same plan's schedule
// window, opened from the report's View menu, printing its table. scripts/print-e2e.sh sets
// up the server, runs one test at a time and checks what came out of the
// printer; without VERTORA_PRINT_E2E=1 these tests are skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTableView>

#include "app/catalogue.h"
#include "platform/schedule/schedule_window.h"
#include "platform/shell/qt_report_host.h"
#include "report/report_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

class PrintEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("VERTORA_PRINT_E2E") != "1") {
      GTEST_SKIP() << "needs a print server; run scripts/print-e2e.sh";
    }
    SetReportHost(&platform);
  }
  void TearDown() override { SetReportHost(nullptr); }

  // Types a 360-row plan into the plan form and presses OK; `inReport`
  // runs in the report window that opens, which is closed afterwards.
  void openPlanReport(const std::function<void(QWidget* report)>& inReport) {
    std::unique_ptr<Dialog> form = CreateDialog("PASKOLOS_GRAF_6_7");
    QtDialogHost host(*form, nullptr);
    form->onInitDialog(host);
    host.widget()->show();
    host.setItemText(1442, u"100000");
    host.setItemText(1443, u"1");
    host.setItemText(1444, u"360");
    driver.expectWindow(kReportTemplateId, [inReport](QWidget* report) {
      inReport(report);
      report->close();
    });
    ClickButton(host.widget(), kOkButton);
  }

  // Chooses the menu item with this text, as the user does.
  static void choose(QWidget* window, const QString& item) {
    if (QAction* action = MenuItem(window, item)) action->trigger();
  }
  static void choosePrint(QWidget* window) { choose(window, "&Print..."); }

  QtReportHost platform;
  ModalDriver driver;
};

TEST_F(PrintEndToEndTest, PrintsA360RowPlanOnTheDefaultPrinter) {
  ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull()) << "no default printer on the server";
  openPlanReport([](QWidget* report) {
    const auto* area = qobject_cast<QPlainTextEdit*>(HostOf(report).control(kReportTextArea));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->blockCount(), 366) << "the plan's lines";
    choosePrint(report);
  });
  EXPECT_TRUE(driver.seen().isEmpty()) << driver.seen().join("; ").toStdString();
}

TEST_F(PrintEndToEndTest, PrintsTheScheduleTableOfA360RowPlan) {
  ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull()) << "no default printer on the server";
  openPlanReport([this](QWidget* report) {
    driver.expect(
        "schedule window", [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
        [](QWidget* w) {
          EXPECT_EQ(qobject_cast<ScheduleWindow*>(w)->rowsView()->model()->rowCount(), 360);
          choosePrint(w);
          w->close();
        });
    choose(report, "&Table");
  });
  EXPECT_TRUE(driver.seen().isEmpty()) << driver.seen().join("; ").toStdString();
}

TEST_F(PrintEndToEndTest, WithoutADefaultPrinterWarnsOnceAndPrintsNothing) {
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "the server still has a default printer";
  openPlanReport([this](QWidget* report) {
    driver.expect(
        "printer error box", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
        [](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          EXPECT_EQ(box->windowTitle(), "ERROR !!!");
          EXPECT_EQ(box->text(), "PRINTER ERROR !!!");
          box->button(QMessageBox::Ok)->click();
        });
    choosePrint(report);
  });
  EXPECT_EQ(driver.seen(), QStringList{"ERROR !!!: PRINTER ERROR !!!"});
}

}  // namespace
}  // namespace vertora::gui_test
