// The report window: page splitting, Copy, Print, Save As and Export PDF
// through a memory clipboard, printer and file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "forms/memory_host.h"
#include "forms/utf.h"
#include "investment/payment_plan.h"
#include "investment/payment_plan_schedule.h"
#include "report/memory_report_host.h"
#include "report/report_files.h"
#include "report/report_pages.h"
#include "report/report_window.h"

namespace vertora {
namespace {

// CR LF lines; the last one has no line end, as in a report.
std::u16string TextWithLineFeeds(int lineFeeds) {
  // Two line feeds give "line\r\nline\r\nlast", so the count of '\n' in the text equals the
  // argument.
  std::u16string text;
  for (int line = 1; line <= lineFeeds; ++line) text += u"line\r\n";
  return text + u"last";
}

// Joining the pages back together must give the original text, which shows the split neither drops
// nor adds characters.
std::u16string Joined(const std::vector<std::u16string>& pages) {
  std::u16string all;
  for (const auto& page : pages) all += page;
  return all;
}

// Only '\n' is counted, so each CR LF pair counts once.
int LineFeeds(std::u16string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
}

// The page count is line feeds / 64 + 1, rounded down: 63 gives 1, 64 gives 2, 128 gives 3, and
// 1005 gives 15 + 1 = 16.
TEST(SplitReportPagesTest, BreaksJustBeforeEvery64thLineFeed) {
  struct Case {
    int lineFeeds;
    size_t pages;
  };
  for (const Case c :
       {Case{0, 1}, Case{63, 1}, Case{64, 2}, Case{127, 2}, Case{128, 3}, Case{1005, 16}}) {
    SCOPED_TRACE(c.lineFeeds);
    const std::u16string text = TextWithLineFeeds(c.lineFeeds);
    const auto pages = SplitReportPages(text);
    ASSERT_EQ(pages.size(), c.pages);
    EXPECT_EQ(Joined(pages), text);
    // 63 whole lines, then the 64th up to its carriage return.
    EXPECT_EQ(LineFeeds(pages[0]), std::min(c.lineFeeds, 63));
    if (c.pages > 1) {
      // The split falls between the CR and the LF, so every page after the first begins with the
      // LF.
      EXPECT_EQ(pages[0].back(), u'\r');
    }
    for (size_t i = 1; i < pages.size(); ++i) EXPECT_EQ(pages[i].front(), u'\n');
  }
}

TEST(SplitReportPagesTest, EmptyTextIsOneEmptyPage) {
  // An empty text gives one empty page, not zero pages.
  EXPECT_EQ(SplitReportPages(u""), std::vector<std::u16string>{u""});
}

// A payment plan for 100000 at 1 percent over the given number of periods.
std::u16string PlanText(double periods) {
  return BuildPaymentPlanText({.amount = 100000, .ratePercent = 1, .periods = periods});
}

// At 59 rows, the second page holds only the LF and the closing line. At 360 rows the plan fills
// six pages.
TEST(SplitReportPagesTest, PlansOf59And360RowsFillTwoAndSixPages) {
  const std::u16string plan59 = PlanText(59);
  const auto pages = SplitReportPages(plan59);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1], u"\nVertora v1.4 - business finance calculator");
  EXPECT_EQ(SplitReportPages(PlanText(360)).size(), 6u);
}

// A report window over a fixed text, with a memory clipboard and printer.
class ReportWindowTest : public testing::Test {
 protected:
  // Installs the memory platform as the report host for the test. TearDown clears it again, so a
  // later test that sets no host sees none.
  void SetUp() override { SetReportHost(&platform_); }
  void TearDown() override { SetReportHost(nullptr); }

  // Opens the window on `text` and runs the commands on it.
  void openAndPress(std::u16string text, std::initializer_list<int> commands) {
    // The builder captures `text` by value, so it still returns the text after the argument is
    // gone.
    ReportWindow window([text] { return text; });
    // onInitDialog fills the text area, and every command below works on that text area.
    window.onInitDialog(host_);
    for (int command : commands) host_.press(window, command);
  }

  MemoryReportHost platform_;
  MemoryHost host_;
};

// Message text and caption of the box shown when printing fails.
const ShownMessage kPrinterError{u"PRINTER ERROR !!!", u"ERROR !!!"};

TEST_F(ReportWindowTest, OpeningShowsTheBuiltTextInTheTextArea) {
  openAndPress(PlanText(12), {});
  EXPECT_EQ(host_.itemText(kReportTextArea), PlanText(12));
}

TEST_F(ReportWindowTest, CopyPutsTheWholeTextOnTheClipboard) {
  const std::u16string plan = PlanText(12);
  openAndPress(plan, {kCopyCommand});
  EXPECT_EQ(platform_.clipboard(), plan);
  // The copied plan includes a bullet before MONTHS and runs of two tabs, so the clipboard gets
  // non-ASCII characters and the tab layout unchanged.
  EXPECT_NE(plan.find(u"\u2022MONTHS"), std::u16string::npos);
  EXPECT_NE(plan.find(u"\t\t"), std::u16string::npos);
}

TEST_F(ReportWindowTest, CopyAndPrintActOnWhatTheTextAreaHolds) {
  ReportWindow window([] { return std::u16string(u"built"); });
  window.onInitDialog(host_);
  // After opening, the text area is edited. Copy and Print then send "shown", not what the builder
  // returns.
  host_.setItemText(kReportTextArea, u"shown");
  host_.press(window, kCopyCommand);
  host_.press(window, kPrintCommand);
  EXPECT_EQ(platform_.clipboard(), u"shown");
  EXPECT_EQ(platform_.printedPages(), std::vector<std::u16string>{u"shown"});
}

// A busy clipboard leaves nothing copied and shows neither an error box nor a message.
TEST_F(ReportWindowTest, CopyWithABusyClipboardDoesNothingSilently) {
  platform_.setClipboardBusy(true);
  openAndPress(PlanText(12), {kCopyCommand});
  EXPECT_EQ(platform_.clipboard(), std::nullopt);
  EXPECT_TRUE(platform_.errorBoxes().empty());
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(ReportWindowTest, PrintSendsEveryPageAsItsOwnJob) {
  // 1005 line feeds make 16 pages, and each one reaches the printer as a separate page.
  const std::u16string longText = TextWithLineFeeds(1005);  // past any page cap
  openAndPress(longText, {kPrintCommand});
  EXPECT_EQ(platform_.printedPages(), SplitReportPages(longText));
  EXPECT_TRUE(platform_.errorBoxes().empty());
}

// The 360-row plan is six pages long, yet a missing printer shows one box for the whole print, not
// one per page.
TEST_F(ReportWindowTest, PrintWithoutDefaultPrinterWarnsOncePrintsNothing) {
  platform_.setDefaultPrinter(false);
  openAndPress(PlanText(360), {kPrintCommand});
  EXPECT_TRUE(platform_.printedPages().empty());
  EXPECT_EQ(platform_.errorBoxes(), std::vector<ShownMessage>{kPrinterError});
}

TEST_F(ReportWindowTest, UnreachablePrinterWarnsOncePerPrint) {
  platform_.setPrinterReachable(false);
  // Each press of Print that fails adds its own box.
  openAndPress(PlanText(360), {kPrintCommand, kPrintCommand});
  EXPECT_EQ(platform_.errorBoxes(), (std::vector<ShownMessage>{kPrinterError, kPrinterError}));
}

TEST_F(ReportWindowTest, AboutIsLeftToTheApplication) {
  const ReportWindow window([] { return std::u16string(); });
  // 57664 is the same id that ends the report menu in ReportTemplateTest. The window leaves it
  // unhandled.
  EXPECT_FALSE(window.handlesCommand(57664));
}

// No report host is set here, so every command is pressed with no platform behind it. Nothing is
// shown and the text area keeps its text.
TEST(ReportWindowWithoutHostTest, NoCommandDoesAnything) {
  ReportWindow window([] { return std::u16string(u"text"); });
  MemoryHost host;
  window.onInitDialog(host);
  for (int command : {kCopyCommand, kPrintCommand, kSaveAsCommand, kExportPdfCommand,
                      kViewTableCommand, kViewChartCommand}) {
    host.press(window, command);
  }
  EXPECT_TRUE(host.messages().empty());
  EXPECT_EQ(host.itemText(kReportTextArea), u"text");
}

TEST(ReportTemplateTest, OffersTheCommandsTheWindowHandlesAndATextArea) {
  // The commands gathered from all popups, in menu order, must match exactly the list the window
  // handles, ending with 57664.
  const DialogTemplate& layout = PaymentPlanReport().dialogTemplate();
  EXPECT_TRUE(layout.resizable);
  std::vector<int> commands;
  for (const auto& popup : layout.menu) {
    for (const auto& item : popup.items) commands.push_back(item.command);
  }
  EXPECT_EQ(commands,
            (std::vector<int>{kSaveAsCommand, kExportPdfCommand, kPrintCommand, kCopyCommand,
                              kViewTableCommand, kViewChartCommand, 57664}));
  ASSERT_NE(layout.control(kReportTextArea), nullptr);
  EXPECT_EQ(layout.control(kReportTextArea)->kind, ControlKind::TextArea);
}

// Save As and Export PDF on the window of the payment plan, whose CSV comes
// from the plan's numbers, not from its text.
class ReportFilesTest : public ReportWindowTest {
 protected:
  // 100000 at 1 percent over 12 periods. The CSV test below checks the figures this gives.
  static constexpr MortgagePlanInput kPlan{.amount = 100000, .ratePercent = 1, .periods = 12};

  // Opens the plan's window and runs `command` with the user choosing
  // `path` and the type at `typeIndex` in the dialog.
  void saveAs(int command, std::u16string path, size_t typeIndex = 0) {
    // Sets the path and type the save dialog will return. The window is opened again each time, so
    // its text area holds the built plan.
    platform_.setSaveAnswer(SaveChoice{std::move(path), typeIndex});
    window_.onInitDialog(host_);
    host_.press(window_, command);
  }
  // A path that was never written reads "(none)", which makes a failed comparison readable.
  std::string file(const std::u16string& path) const {
    const auto found = platform_.files().find(path);
    return found == platform_.files().end() ? "(none)" : found->second;
  }

  // The second builder supplies the CSV. Having it is what adds CSV to the types offered and lets
  // a .csv path get the plan's figures.
  ReportWindow window_{[] { return BuildPaymentPlanText(kPlan); },
                       [] { return BuildPaymentPlanCsv(kPlan); }};
};

// The types offered when a report has a CSV. A report without one offers only the first.
const std::vector<FileType> kTextAndCsv = {{u"Text files", u"txt"}, {u"CSV files", u"csv"}};

TEST_F(ReportFilesTest, SaveAsOffersTextAndCsvAndWritesTheShownTextWithLfLineEnds) {
  window_.onInitDialog(host_);
  // The CR LF pairs become LF in the file, the lone CR stays, and the bullet is written as its
  // three UTF-8 bytes E2 80 A2.
  host_.setItemText(kReportTextArea, u"Plan\r\n\u2022 1\t100.00\rstray CR\r\nlast");
  platform_.setSaveAnswer(SaveChoice{u"/home/u/plan.txt", 0});
  host_.press(window_, kSaveAsCommand);

  ASSERT_EQ(platform_.saveDialogs().size(), 1u);
  EXPECT_EQ(platform_.saveDialogs()[0].caption, u"Save As");
  EXPECT_EQ(platform_.saveDialogs()[0].types, kTextAndCsv);
  EXPECT_EQ(file(u"/home/u/plan.txt"), "Plan\n\xE2\x80\xA2 1\t100.00\rstray CR\nlast");
  EXPECT_TRUE(platform_.errorBoxes().empty());
}

// An extension is recognised regardless of case. With no extension, the selected type's extension
// is added. An unknown extension is kept and the selected type decides the contents. A dot in a
// folder name or at the start of the file name does not count, so ".txt" is added.
TEST_F(ReportFilesTest, TheExtensionOrElseTheSelectedTypeDecidesWhatIsWritten) {
  struct Case {
    std::u16string typed;
    size_t selected;
    std::u16string written;
    bool csv;
  };
  const Case cases[] = {
      {u"/d/plan.txt", 0, u"/d/plan.txt", false},
      {u"/d/plan.csv", 0, u"/d/plan.csv", true},  // the extension wins over the selection
      {u"/d/PLAN.CSV", 0, u"/d/PLAN.CSV", true},
      {u"/d/plan", 1, u"/d/plan.csv", true},
      {u"/d/plan", 0, u"/d/plan.txt", false},
      {u"/d/plan.dat", 1, u"/d/plan.dat", true},  // an unknown extension is kept
      {u"/d.x/.plan", 0, u"/d.x/.plan.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.typed));
    // A new platform for each case, so files() holds only that case's single write.
    MemoryReportHost platform;
    SetReportHost(&platform);
    platform.setSaveAnswer(SaveChoice{c.typed, c.selected});
    window_.onInitDialog(host_);
    host_.press(window_, kSaveAsCommand);
    ASSERT_EQ(platform.files().size(), 1u);
    EXPECT_EQ(platform.files().begin()->first, c.written);
    EXPECT_EQ(platform.files().begin()->second,
              c.csv ? BuildPaymentPlanCsv(kPlan) : ReportTextFile(BuildPaymentPlanText(kPlan)));
  }
}

TEST_F(ReportFilesTest, CsvHasThePlansFiguresAsShownInCents) {
  saveAs(kSaveAsCommand, u"/d/plan.csv");
  const std::string csv = file(u"/d/plan.csv");
  EXPECT_TRUE(csv.starts_with("month,payment,interest,capital_covered,balance\r\n")) << csv;
  // Month 1: interest is 100000 × 1% = 1000.00, the capital covered is 8884.88 − 1000.00 =
  // 7884.88, and the balance is 100000 − 7884.88 = 92115.12.
  EXPECT_NE(csv.find("\r\n1,8884.88,1000.00,7884.88,92115.12\r\n"), std::string::npos) << csv;
  EXPECT_TRUE(csv.ends_with("\r\n12,8884.88,87.97,8796.91,0.00\r\n")) << csv;
  // 13 line feeds: the header plus 12 rows, each ending in CR LF.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 13);
}

TEST_F(ReportFilesTest, ExportPdfWritesThePagesPrintWouldPrint) {
  // 200 line feeds make 200 / 64 + 1 = 4 pages. The path "/d/plan" has ".pdf" added.
  const std::u16string text = TextWithLineFeeds(200);
  window_.onInitDialog(host_);
  host_.setItemText(kReportTextArea, text);
  platform_.setSaveAnswer(SaveChoice{u"/d/plan", 0});
  host_.press(window_, kExportPdfCommand);

  ASSERT_EQ(platform_.saveDialogs().size(), 1u);
  EXPECT_EQ(platform_.saveDialogs()[0].caption, u"Export PDF");
  EXPECT_EQ(platform_.saveDialogs()[0].types, (std::vector<FileType>{{u"PDF files", u"pdf"}}));
  ASSERT_EQ(platform_.pdfs().count(u"/d/plan.pdf"), 1u);
  EXPECT_EQ(platform_.pdfs().at(u"/d/plan.pdf"), SplitReportPages(text));
}

TEST_F(ReportFilesTest, AFailedWriteSaysWhyAndTheWindowKeepsItsText) {
  // Each of the two commands shows the platform's reason inside its message and stores nothing.
  platform_.setWriteFailure(u"No such file or directory");
  for (int command : {kSaveAsCommand, kExportPdfCommand}) saveAs(command, u"/gone/plan.txt");
  const ShownMessage failed{u"Could not save the report: No such file or directory", u"ERROR !!!"};
  EXPECT_EQ(platform_.errorBoxes(), (std::vector<ShownMessage>{failed, failed}));
  EXPECT_TRUE(platform_.files().empty());
  EXPECT_TRUE(platform_.pdfs().empty());
  EXPECT_EQ(host_.itemText(kReportTextArea), BuildPaymentPlanText(kPlan));
}

TEST_F(ReportFilesTest, CancellingTheDialogWritesNothing) {
  for (int command : {kSaveAsCommand, kExportPdfCommand}) {
    window_.onInitDialog(host_);
    // With no answer set the dialog returns nothing, and an empty path later also counts as a
    // cancel. That makes three dialogs and no writes.
    host_.press(window_, command);  // no answer set: the user cancels
  }
  platform_.setSaveAnswer(SaveChoice{u"", 0});
  host_.press(window_, kSaveAsCommand);
  EXPECT_EQ(platform_.saveDialogs().size(), 3u);
  EXPECT_TRUE(platform_.files().empty());
  EXPECT_TRUE(platform_.pdfs().empty());
  EXPECT_TRUE(platform_.errorBoxes().empty());
}

TEST_F(ReportWindowTest, AReportWithoutCsvOffersOnlyText) {
  platform_.setSaveAnswer(SaveChoice{u"/d/plan.csv", 0});
  // This window has no CSV builder, so even a .csv path gets the text with its line ends
  // converted: "a\r\nb" becomes "a\nb".
  openAndPress(u"a\r\nb", {kSaveAsCommand});
  ASSERT_EQ(platform_.saveDialogs().size(), 1u);
  EXPECT_EQ(platform_.saveDialogs()[0].types, (std::vector<FileType>{kTextAndCsv[0]}));
  EXPECT_EQ(platform_.files(), (std::map<std::u16string, std::string>{{u"/d/plan.csv", "a\nb"}}));
}

TEST_F(ReportFilesTest, ViewTableAndChartShowThePlansScheduleAsItIsNow) {
  // The stored input changes between the two presses, and the second schedule has 3 rows. So each
  // view reads the stored plan when it is pressed, not when the window was opened.
  StoredMortgagePlanInput() = kPlan;
  ReportWindow& report = PaymentPlanReport();
  report.onInitDialog(host_);
  host_.press(report, kViewChartCommand);
  StoredMortgagePlanInput() = {5000, 2, 3};
  host_.press(report, kViewTableCommand);

  // Through the window's own host, as a form's schedule opens.
  ASSERT_EQ(host_.schedules().size(), 2u);
  EXPECT_EQ(host_.scheduleViews(),
            (std::vector<ScheduleView>{ScheduleView::Chart, ScheduleView::Table}));
  EXPECT_EQ(ScheduleCsv(host_.schedules()[0]), ScheduleCsv(PaymentPlanSchedule(kPlan)));
  EXPECT_EQ(host_.schedules()[1].rows.size(), 3u);
  EXPECT_EQ(host_.itemText(kReportTextArea), BuildPaymentPlanText(kPlan)) << "the text stays";
}

TEST_F(ReportWindowTest, AReportWithoutAScheduleOpensNoScheduleWindow) {
  // A window built from text alone has no schedule to show, so neither view opens anything.
  openAndPress(u"text", {kViewTableCommand, kViewChartCommand});
  EXPECT_TRUE(host_.schedules().empty());
}

}  // namespace
}  // namespace vertora
