// The mortgage plan as a schedule: the same figures as the plan text, and
// totals that reconcile with the loan.
#include "investment/payment_plan_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// The plan text's row lines, "1 month: 8884.88\t\t1000.00\t\t...", as cells.
std::vector<std::vector<std::string>> TextRows(const MortgagePlanInput& input) {
  // The plan text is turned into UTF-8 so that its cells compare directly with the schedule's
  // std::string cells.
  const std::string text = Utf16ToUtf8(BuildPaymentPlanText(input));
  std::vector<std::vector<std::string>> rows;
  // Lines end in CRLF, and start = end + 2 skips the pair. A last line without CRLF ends at the
  // text's size, after which start passes the size and the loop stops.
  for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
    end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const auto month = line.find(" month: ");
    // Only row lines contain " month: "; any other line is skipped.
    if (month == std::string::npos) continue;
    std::vector<std::string> cells = {line.substr(0, month)};
    // 8 is the length of " month: ". The period number before it stays as the first cell.
    line.erase(0, month + 8);
    // Cells are split at each pair of tabs, and whatever follows the last pair is the final cell.
    for (std::size_t tab; (tab = line.find("\t\t")) != std::string::npos; line.erase(0, tab + 2)) {
      cells.push_back(line.substr(0, tab));
    }
    cells.push_back(line);
    rows.push_back(cells);
  }
  return rows;
}

TEST(PaymentPlanScheduleTest, HasTheFiguresOfThePlanText) {
  for (const MortgagePlanInput input :
       {MortgagePlanInput{100000, 1, 12}, {100000, 0.5, 360}, {100, 0, 3}, {5000, 2, 0}}) {
    SCOPED_TRACE(input.periods);
    const Schedule schedule = PaymentPlanSchedule(input);
    EXPECT_EQ(schedule.rows, TextRows(input));
    EXPECT_EQ(schedule.rows.size(), static_cast<std::size_t>(input.periods));
  }
}

TEST(PaymentPlanScheduleTest, NamesItsInputsColumnsAndChart) {
  const Schedule schedule = PaymentPlanSchedule({100000, 1, 360});
  // Money and rate inputs show with two decimals. A whole number of periods shows as an integer.
  EXPECT_EQ(
      schedule.inputs,
      (std::vector<std::pair<std::string, std::string>>{
          {"Amount", "100000.00"}, {"Interest rate per period, %", "1.00"}, {"Periods", "360"}}));
  std::vector<std::string> names;
  for (const ScheduleColumn& column : schedule.columns) names.push_back(column.name);
  EXPECT_EQ(names, (std::vector<std::string>{"month", "payment", "interest", "capital_covered",
                                             "balance"}));
  EXPECT_EQ(schedule.columns[0].kind, ScheduleColumn::Kind::Count);
  EXPECT_EQ(schedule.columns[4].kind, ScheduleColumn::Kind::Money);
  // The chart fields are indexes into columns. A date index of -1 means there is no date column.
  EXPECT_EQ(schedule.chart.balance, 4);
  EXPECT_EQ(schedule.chart.interest, 2);
  EXPECT_EQ(schedule.chart.principal, 3);
  EXPECT_EQ(schedule.chart.date, -1);
  EXPECT_EQ(schedule.chart.rowsPerYear, 12);
}

TEST(PaymentPlanScheduleTest, TotalsReconcileWithTheLoan) {
  for (const MortgagePlanInput input :
       {MortgagePlanInput{100000, 1, 12}, {250000, 0.4, 360}, {100000, 0.5, 10000}}) {
    SCOPED_TRACE(input.periods);
    const Schedule schedule = PaymentPlanSchedule(input);
    ASSERT_EQ(schedule.totals.size(), 5u);
    // The month and balance columns have no total and show an empty text.
    EXPECT_EQ(schedule.totals[0], "");
    EXPECT_EQ(schedule.totals[4], "");
    // Every payment goes to interest or capital, and the capital is the loan.
    EXPECT_EQ(schedule.totals[3],
              Utf16ToUtf8(FormatResult(ResultFormat::TwoDecimals, input.amount)));
    // The printed totals are each rounded, so payments may differ from interest plus capital by
    // about a cent.
    EXPECT_NEAR(ParseNumber(schedule.totals[1]),
                ParseNumber(schedule.totals[2]) + ParseNumber(schedule.totals[3]), 0.011);
  }
  // Twelve months on 100000 at 1 % carry 6618.55 of interest in all.
  EXPECT_EQ(PaymentPlanSchedule({100000, 1, 12}).totals[2], "6618.55");
}

TEST(PaymentPlanScheduleTest, PeriodsThatAreNoWholeNumberShowAsFigures) {
  // Periods that are not a whole number show as a two-decimal figure. Negative periods give no
  // rows at all.
  EXPECT_EQ(PaymentPlanSchedule({1, 1, 2.5}).inputs[2].second, "2.50");
  EXPECT_EQ(PaymentPlanSchedule({1, 1, -3}).inputs[2].second, "-3.00");
  EXPECT_TRUE(PaymentPlanSchedule({1, 1, -3}).rows.empty());
}

}  // namespace
}  // namespace vertora
