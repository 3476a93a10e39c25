// The mortgage calculator's mode menu, the annuity formulas at a vanishing
// rate, and the payment plan text and its report window. The figures of
// every form are in examples/investment.jsonl.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/catalogue.h"
#include "forms/choice_menu.h"
#include "forms/memory_host.h"
#include "forms/utf.h"
#include "investment/annuity.h"
#include "investment/payment_plan.h"
#include "report/memory_report_host.h"

namespace vertora {
namespace {

// Splits only on "\r\n", so a bare "\n" stays inside a line. The piece after the last separator is
// always added, so "a\r\nb" gives two lines and text ending in "\r\n" gives a trailing empty line.
std::vector<std::u16string> Lines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  // Each search restarts just past the previous separator, and end - start is the length of the
  // piece between them.
  for (size_t end = text.find(u"\r\n"); end != text.npos; end = text.find(u"\r\n", start)) {
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

// Returns the first text the child run recorded for the report's text area. If the child wrote
// none it returns an empty string, which then fails the comparisons below rather than crashing.
std::u16string ReportOf(const MemoryHost::ChildRun& child) {
  for (const auto& [id, text] : child.texts) {
    if (id == kReportTextArea) return text;
  }
  return {};
}

// With no radio checked, OK opens no child and shows one message titled with the menu's name. The
// host is not ended, so the menu stays open for another choice.
TEST(MortgageMenuTest, OkWithoutAChoiceOpensNothingAndSaysSo) {
  const auto menu = CreateDialog("PASKOLOS_MAIN_6_7");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->templateId(), 368);
  MemoryHost host;
  host.press(*menu, kOkButton);
  EXPECT_TRUE(host.children().empty());
  EXPECT_EQ(host.messages(),
            (std::vector<ShownMessage>{{kNothingChosenText, u"7. Mortgage calculator"}}));
  EXPECT_FALSE(host.ended());
}

TEST(MortgageMenuTest, EachChoiceOpensItsFormAgainAndAgain) {
  // Each pair is a radio to check and the template id of the form it must open.
  for (const auto& [radio, form] : {std::pair{1447, 366}, {1448, 369}, {1449, 370}}) {
    SCOPED_TRACE(radio);
    const auto menu = CreateDialog("PASKOLOS_MAIN_6_7");
    MemoryHost host;
    host.setChecked(radio, true);
    host.press(*menu, kOkButton);
    host.press(*menu, kOkButton);  // the choice is kept after the form closes
    ASSERT_EQ(host.children().size(), 2u);
    EXPECT_EQ(host.children()[0].templateId, form);
    EXPECT_EQ(host.children()[1].templateId, form);
    EXPECT_FALSE(host.ended());
  }
}

// The script runs for every child the host opens. It returns early for anything but template 369,
// so the report opened from the plan form is left alone. It fills amount, rate and periods, then
// presses OK.
TEST(MortgageMenuTest, PlanChoiceLeadsToTheReport) {
  const auto menu = CreateDialog("PASKOLOS_MAIN_6_7");
  MemoryHost host;
  host.setChecked(1448, true);
  host.setChildScript([](Dialog& child, MemoryHost& childHost) {
    if (child.templateId() != 369) return;
    childHost.setItemText(1442, u"100000");
    childHost.setItemText(1443, u"1");
    childHost.setItemText(1444, u"12");
    childHost.press(child, kOkButton);
  });
  host.press(*menu, kOkButton);
  // The report ran inside the plan form, so it is listed after it.
  ASSERT_EQ(host.children().size(), 2u);
  EXPECT_EQ(host.children()[1].templateId, kReportTemplateId);
  // 18 = 12 rows + 6 fixed lines, the n + 6 layout checked in PaymentPlanTextTest.
  EXPECT_EQ(Lines(ReportOf(host.children()[1])).size(), 18u);
}

// With Memory::Latest, four menu runs still leave one plan form and one report. The report holds
// the last run's amount, so each run replaced the earlier windows rather than adding to them.
TEST(MortgageMenuTest, AHostThatKeepsTheLatestHoldsOneWindowOfEachKindHoweverManyRuns) {
  const auto menu = CreateDialog("PASKOLOS_MAIN_6_7");
  MemoryHost host(MemoryHost::Memory::Latest);
  host.setChecked(1448, true);
  std::u16string amount = u"100000";
  host.setChildScript([&amount](Dialog& child, MemoryHost& childHost) {
    if (child.templateId() != 369) return;
    childHost.setItemText(1442, amount);
    childHost.setItemText(1443, u"1");
    childHost.setItemText(1444, u"12");
    childHost.press(child, kOkButton);
  });
  // amount is captured by reference, so the change below reaches the script on the fourth press.
  for (int run = 0; run < 3; ++run) host.press(*menu, kOkButton);
  amount = u"200000";
  host.press(*menu, kOkButton);
  ASSERT_EQ(host.children().size(), 2u);
  EXPECT_EQ(host.children()[0].templateId, 369);
  EXPECT_EQ(host.children()[1].templateId, kReportTemplateId);
  EXPECT_NE(ReportOf(host.children()[1]).find(u"184230.24"),
            std::u16string::npos);  // 200000 at 1 %
  EXPECT_EQ(host.schedules().size(), 1u);
}

TEST(AnnuityTest, RateTooSmallToMoveTheFactorSplitsTheLoanEvenly) {
  for (double rate : {0.0, 1e-20}) {
    SCOPED_TRACE(rate);
    // With both rates the payment is exactly 100000 / 12. Three payments leave 100000 - 3 ×
    // 8333.33… = 75000.
    EXPECT_EQ(AnnuityPayment(100000, rate, 12), 100000.0 / 12);
    EXPECT_EQ(BalanceAfterPayments(100000, rate, 12, 3), 75000);
    EXPECT_EQ(BalanceAfterPayments(100000, rate, 12, 12), 0);
  }
}

TEST(PaymentPlanTextTest, HasHeaderOneRowPerPeriodAndClosingLines) {
  for (double periods : {0.0, 1.0, 12.0, 360.0}) {
    SCOPED_TRACE(periods);
    const std::u16string text = BuildPaymentPlanText({100000, 1, periods});
    const auto lines = Lines(text);
    const size_t n = static_cast<size_t>(periods);
    // Rows sit at indices 4 to n + 3, between a four-line header and a closing rule and footer.
    // Periods of 0 give only the six fixed lines.
    ASSERT_EQ(lines.size(), n + 6);
    // n + 6 lines need n + 5 "\r\n" separators. An equal count of '\n' proves there is no bare
    // newline and no trailing one.
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), static_cast<long>(n + 5));
    EXPECT_EQ(lines[0], u"MORTGAGE CALCULATOR");
    EXPECT_EQ(lines[1], std::u16string(50, u' '));
    EXPECT_EQ(lines[2].size(), 76u);
    for (size_t bullet : {1, 10, 23, 34, 50}) EXPECT_EQ(lines[2][bullet], u'\u2022');
    EXPECT_EQ(lines[3], std::u16string(58, u'_'));
    EXPECT_EQ(lines[n + 4], std::u16string(58, u'_'));
    EXPECT_EQ(lines[n + 5], u"Vertora v1.4 - business finance calculator");
    if (n > 0) {
      const std::u16string& last = lines[n + 3];
      EXPECT_TRUE(last.starts_with(U16(std::to_string(n)) + u" month: ")) << "row " << n;
      EXPECT_TRUE(last.ends_with(u"\t\t0.00"));
    }
  }
}

TEST(PaymentPlanTextTest, LastRowSettlesTheLoanExactly) {
  // Rows 1 to 11 pay 8884.88; the twelfth pays what is left with its interest.
  const auto lines = Lines(BuildPaymentPlanText({100000, 1, 12}));
  EXPECT_EQ(lines[15], u"12 month: 8884.88\t\t87.97\t\t8796.91\t\t0.00");
  // At a zero rate the plan is the plain split, ending at zero too.
  const auto split = Lines(BuildPaymentPlanText({100, 0, 3}));
  // 100 / 3 shows as 33.33, leaving 66.67 after the first row. The third row still closes at 0.00
  // even though three shown payments add to 99.99.
  EXPECT_EQ(split[4], u"1 month: 33.33\t\t0.00\t\t33.33\t\t66.67");
  EXPECT_EQ(split[6], u"3 month: 33.33\t\t0.00\t\t33.33\t\t0.00");
}

class PlanFormTest : public testing::Test {
 protected:
  // The report host is installed for each test and cleared afterwards, so report windows and
  // clipboard writes land in platform_ only while it exists.
  void SetUp() override { SetReportHost(&platform_); }
  void TearDown() override { SetReportHost(nullptr); }

  void pressWith(std::u16string amount, std::u16string rate, std::u16string periods) {
    host_.setItemText(1442, amount);
    host_.setItemText(1443, rate);
    host_.setItemText(1444, periods);
    host_.press(form_, kOkButton);
  }

  // One form object serves every press, so anything it keeps between presses carries over.
  CalculatorForm form_{*FindForm("PASKOLOS_GRAF_6_7")};
  MemoryHost host_;
  MemoryReportHost platform_;
};

// Each report presses Copy. After two presses, the second report and the clipboard hold exactly
// the 5000 / 2 / 3 plan, and the stored input has its 3 periods.
TEST_F(PlanFormTest, EachOpeningShowsAndCopiesOnlyTheNewPlan) {
  host_.setChildScript(
      [](Dialog& report, MemoryHost& reportHost) { reportHost.press(report, kCopyCommand); });
  pressWith(u"100000", u"1", u"12");
  pressWith(u"5000", u"2", u"3");

  ASSERT_EQ(host_.children().size(), 2u);
  const std::u16string second = BuildPaymentPlanText({5000, 2, 3});
  EXPECT_EQ(ReportOf(host_.children()[1]), second);
  EXPECT_EQ(platform_.clipboard(), second);
  EXPECT_EQ(StoredMortgagePlanInput().periods, 3);
  // The fields stay as typed for the next press.
  EXPECT_EQ(host_.itemText(1442), u"5000");
}

}  // namespace
}  // namespace vertora
