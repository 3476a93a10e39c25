// The report window: page splitting, Copy and Print through a memory
// clipboard and printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/memory_host.h"
#include "investment/payment_plan.h"
#include "report/memory_report_host.h"
#include "report/report_pages.h"
#include "report/report_window.h"

namespace vertora {
namespace {

// CR LF lines; the last one has no line end, as in a report.
std::u16string TextWithLineFeeds(int lineFeeds) {
  std::u16string text;
  for (int line = 1; line <= lineFeeds; ++line) text += u"line\r\n";
  return text + u"last";
}

std::u16string Joined(const std::vector<std::u16string>& pages) {
  std::u16string all;
  for (const auto& page : pages) all += page;
  return all;
}

int LineFeeds(std::u16string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
}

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
      EXPECT_EQ(pages[0].back(), u'\r');
    }
    for (size_t i = 1; i < pages.size(); ++i) EXPECT_EQ(pages[i].front(), u'\n');
  }
}

TEST(SplitReportPagesTest, EmptyTextIsOneEmptyPage) {
  EXPECT_EQ(SplitReportPages(u""), std::vector<std::u16string>{u""});
}

std::u16string PlanText(double periods) {
  return BuildPaymentPlanText({.amount = 100000, .ratePercent = 1, .periods = periods});
}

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
  void SetUp() override { SetReportHost(&platform_); }
  void TearDown() override { SetReportHost(nullptr); }

  // Opens the window on `text` and runs the commands on it.
  void openAndPress(std::u16string text, std::initializer_list<int> commands) {
    ReportWindow window([text] { return text; });
    window.onInitDialog(host_);
    for (int command : commands) host_.press(window, command);
  }

  MemoryReportHost platform_;
  MemoryHost host_;
};

const ShownMessage kPrinterError{u"PRINTER ERROR !!!", u"ERROR !!!"};

TEST_F(ReportWindowTest, OpeningShowsTheBuiltTextInTheTextArea) {
  openAndPress(PlanText(12), {});
  EXPECT_EQ(host_.itemText(kReportTextArea), PlanText(12));
}

TEST_F(ReportWindowTest, CopyPutsTheWholeTextOnTheClipboard) {
  const std::u16string plan = PlanText(12);
  openAndPress(plan, {kCopyCommand});
  EXPECT_EQ(platform_.clipboard(), plan);
  EXPECT_NE(plan.find(u"\u2022MONTHS"), std::u16string::npos);
  EXPECT_NE(plan.find(u"\t\t"), std::u16string::npos);
}

TEST_F(ReportWindowTest, CopyAndPrintActOnWhatTheTextAreaHolds) {
  ReportWindow window([] { return std::u16string(u"built"); });
  window.onInitDialog(host_);
  host_.setItemText(kReportTextArea, u"shown");
  host_.press(window, kCopyCommand);
  host_.press(window, kPrintCommand);
  EXPECT_EQ(platform_.clipboard(), u"shown");
  EXPECT_EQ(platform_.printedPages(), std::vector<std::u16string>{u"shown"});
}

TEST_F(ReportWindowTest, CopyWithABusyClipboardDoesNothingSilently) {
  platform_.setClipboardBusy(true);
  openAndPress(PlanText(12), {kCopyCommand});
  EXPECT_EQ(platform_.clipboard(), std::nullopt);
  EXPECT_TRUE(platform_.errorBoxes().empty());
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(ReportWindowTest, PrintSendsEveryPageAsItsOwnJob) {
  const std::u16string longText = TextWithLineFeeds(1005);  // past any page cap
  openAndPress(longText, {kPrintCommand});
  EXPECT_EQ(platform_.printedPages(), SplitReportPages(longText));
  EXPECT_TRUE(platform_.errorBoxes().empty());
}

TEST_F(ReportWindowTest, PrintWithoutDefaultPrinterWarnsOncePrintsNothing) {
  platform_.setDefaultPrinter(false);
  openAndPress(PlanText(360), {kPrintCommand});
  EXPECT_TRUE(platform_.printedPages().empty());
  EXPECT_EQ(platform_.errorBoxes(), std::vector<ShownMessage>{kPrinterError});
}

TEST_F(ReportWindowTest, UnreachablePrinterWarnsOncePerPrint) {
  platform_.setPrinterReachable(false);
  openAndPress(PlanText(360), {kPrintCommand, kPrintCommand});
  EXPECT_EQ(platform_.errorBoxes(), (std::vector<ShownMessage>{kPrinterError, kPrinterError}));
}

TEST_F(ReportWindowTest, AboutIsLeftToTheApplication) {
  const ReportWindow window([] { return std::u16string(); });
  EXPECT_FALSE(window.handlesCommand(57664));
}

TEST(ReportWindowWithoutHostTest, CopyAndPrintDoNothing) {
  ReportWindow window([] { return std::u16string(u"text"); });
  MemoryHost host;
  window.onInitDialog(host);
  host.press(window, kCopyCommand);
  host.press(window, kPrintCommand);
  EXPECT_TRUE(host.messages().empty());
  EXPECT_EQ(host.itemText(kReportTextArea), u"text");
}

TEST(ReportTemplateTest, OffersTheCommandsTheWindowHandlesAndATextArea) {
  const DialogTemplate& layout = PaymentPlanReport().dialogTemplate();
  EXPECT_TRUE(layout.resizable);
  std::vector<int> commands;
  for (const auto& popup : layout.menu) {
    for (const auto& item : popup.items) commands.push_back(item.command);
  }
  EXPECT_EQ(commands, (std::vector<int>{kPrintCommand, kCopyCommand, 57664}));
  ASSERT_NE(layout.control(kReportTextArea), nullptr);
  EXPECT_EQ(layout.control(kReportTextArea)->kind, ControlKind::TextArea);
}

}  // namespace
}  // namespace vertora
