// Loans compared: each row is what a single run of the planner shows for
// that loan, a loan the planner rejects shows "NaN" and why in the note, and
// the chart has a balance line per scheduled loan.
#include "finance/loan_compare.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "forms/calendar.h"
#include "forms/chart_figures.h"
#include "forms/utf.h"
#include "tests/calc_run.h"

namespace vertora {
namespace {

using nlohmann::json;
using Texts = std::vector<std::pair<std::string, std::string>>;  // input name, text

LoanScenario Scenario(std::string name, const Texts& texts) {
  LoanScenario scenario{std::move(name), {}};
  for (const auto& [input, text] : texts) {
    scenario.fields.emplace_back(LoanPlannerForm().inputNamed(input)->id, U16(text));
  }
  return scenario;
}

// What vertora-calc shows for the loan in one run of the planner: the
// compared results in the table's order.
std::vector<std::string> SingleRun(const Texts& texts) {
  std::vector<std::string> args = {"LOAN_PLANNER"};
  for (const auto& [input, text] : texts) args.push_back(input + "=" + text);
  args.push_back("--json");
  const CalcRun run = Calc(args);
  const json results = json::parse(run.out)["results"];
  std::vector<std::string> shown;
  for (const char* name :
       {"payment", "last_payment", "count", "payoff_date", "total_interest", "interest_saved"}) {
    shown.push_back(results[std::to_string(LoanPlannerForm().resultNamed(name)->id)]);
  }
  return shown;
}

const Texts kShort = {{"amount", "1000"},
                      {"rate", "5"},
                      {"payments", "3"},
                      {"first_date", "2027-01-31"},
                      {"extra", "2:100"}};
const Texts kMortgage = {
    {"amount", "200000"}, {"rate", "6"}, {"payments", "360"}, {"first_date", "2027-01-01"}};
const Texts kFortnightly = {{"amount", "200000"},
                            {"rate", "5.5"},
                            {"payments", "520"},
                            {"per_year", "26"},
                            {"type", "linear"},
                            {"first_date", "2027-01-15"},
                            {"extra", "26:5000\n52:5000"},
                            {"extra_effect", "payment"}};

TEST(LoanCompare, ThreeLoansShowWhatThePlannerShowsForEach) {
  const std::vector<LoanScenario> scenarios = {
      Scenario("A", kShort), Scenario("Thirty years", kMortgage), Scenario("C", kFortnightly)};
  const Schedule table = CompareLoans(scenarios);

  EXPECT_EQ(ScheduleCsv(table).substr(0, ScheduleCsv(table).find('\n')),
            "scenario,payment,last_payment,count,payoff_date,total_interest,interest_saved");
  ASSERT_EQ(table.rows.size(), 3u);
  // The planner window's own figures for the short loan.
  EXPECT_EQ(table.rows[0], (std::vector<std::string>{"A", "336.11", "235.71", "3", "2027-03-31",
                                                     table.rows[0][5], "0.41"}));
  const Texts* texts[] = {&kShort, &kMortgage, &kFortnightly};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(scenarios[i].name);
    std::vector<std::string> expected = SingleRun(*texts[i]);
    expected.insert(expected.begin(), scenarios[i].name);
    EXPECT_EQ(table.rows[i], expected);
  }
  EXPECT_EQ(table.note, "") << "none of the loans surprises the planner";
  ASSERT_EQ(table.inputs.size(), 3u);
  EXPECT_EQ(table.inputs[2],
            (std::pair<std::string, std::string>{
                "C",
                "Loan amount: 200000, Annual interest rate %: 5.5, Number of payments: 520, "
                "Payments per year: 26, Type of loan: linear, First payment (YYYY-MM-DD): "
                "2027-01-15, Extra repayments: 26:5000; 52:5000, Extra repayments bring: payment"}));

  // A balance line per loan over the dates, from the first payment's to the last's, down to 0.
  const ScheduleChartFigures figures = ChartFigures(table);
  EXPECT_TRUE(figures.dated);
  EXPECT_EQ(figures.balanceTitle, "Balance");
  EXPECT_EQ(figures.timeAxisTitle, "Date");
  ASSERT_EQ(figures.lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const ChartLine& line = figures.lines[i];
    EXPECT_EQ(line.name, scenarios[i].name);
    ASSERT_EQ(std::to_string(line.points.size()), table.rows[i][3]);
    EXPECT_EQ(line.points.back().x, DayNumber(*ParseIsoDate(table.rows[i][4])));
    EXPECT_EQ(line.points.back().y, 0);
  }
  EXPECT_EQ(figures.lines[1].points.front(),
            (ChartPoint{double(DayNumber({2027, 1, 1})), 199800.90}));
  EXPECT_EQ(TimeTicks(figures, 5).back().label, "2050") << "the ticks span every line";

  // One undated loan puts every line over the payments' numbers.
  Texts undated = kMortgage;
  undated.pop_back();
  const ScheduleChartFigures numbered =
      ChartFigures(CompareLoans({{Scenario("A", kShort), Scenario("B", undated)}}));
  EXPECT_FALSE(numbered.dated);
  EXPECT_EQ(numbered.timeAxisTitle, "Payment");
  ASSERT_EQ(numbered.lines.size(), 2u);
  EXPECT_EQ(numbered.lines[0].points.front().x, 1);
  EXPECT_EQ(numbered.lines[1].points.back().x, 360);

  // Undated loans have no payoff date: the column is left out rather than shown empty.
  const Schedule undatedOnly = CompareLoans({{Scenario("B", undated)}});
  EXPECT_EQ(ScheduleCsv(undatedOnly).substr(0, ScheduleCsv(undatedOnly).find('\n')),
            "scenario,payment,last_payment,count,total_interest,interest_saved");
}

TEST(LoanCompare, ALoanThePlannerRejectsShowsNaNAndWhyInTheNote) {
  const Schedule table = CompareLoans({{
      Scenario("A", kShort),
      Scenario("Bad", {{"amount", "ten"}, {"rate", "5"}, {"payments", "12"}, {"extra", "13:1"}}),
      Scenario("Empty", {}),
      Scenario("Far", {{"amount", "1000"},
                       {"rate", "1"},
                       {"payments", "12"},
                       {"per_year", "1"},
                       {"first_date", "9990-06-30"}}),
  }});
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.rows[1],
            (std::vector<std::string>{"Bad", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN"}));
  EXPECT_EQ(table.rows[2][1], "NaN");
  EXPECT_EQ(table.rows[3][4], "out of range");
  EXPECT_EQ(table.note.rfind("Bad: Loan amount must be a number of at least 0.01 !!! ", 0), 0u)
      << table.note;
  EXPECT_NE(table.note.find(" Empty: Loan amount must be"), std::string::npos) << table.note;
  EXPECT_NE(table.note.find(" Far: The payments run past 9999-12-31"), std::string::npos)
      << table.note;
  // Lines for the loans scheduled; the one scheduled without dates puts all over numbers.
  const ScheduleChartFigures figures = ChartFigures(table);
  ASSERT_EQ(figures.lines.size(), 2u);
  EXPECT_EQ(figures.lines[0].name, "A");
  EXPECT_EQ(figures.lines[1].name, "Far");
  EXPECT_FALSE(figures.dated);

  // Nothing to compare: an empty table without a chart.
  const Schedule none = CompareLoans({});
  EXPECT_TRUE(none.rows.empty());
  EXPECT_FALSE(HasChart(none));
}

TEST(LoanCompare, NamesAreTheUsersOwnInEveryExport) {
  const Schedule table = CompareLoans({{Scenario("Fixed, 5 %", kShort), Scenario("Año", kShort)}});
  const std::vector<std::string> csv = Lines(ScheduleCsv(table));
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[1].rfind("\"Fixed, 5 %\",336.11,", 0), 0u) << csv[1];
  EXPECT_EQ(csv[2].rfind("Año,336.11,", 0), 0u) << csv[2];
  EXPECT_EQ(table.columns[0].kind, ScheduleColumn::Kind::Text);
  EXPECT_EQ(table.columns[3].title, "Payments made") << "titles are the planner's labels";
  const std::string text = ScheduleText(table);
  EXPECT_NE(text.find("Fixed, 5 %: Loan amount: 1000, Annual interest rate %: 5, Number of "
                      "payments: 3, First payment (YYYY-MM-DD): 2027-01-31, Extra repayments: "
                      "2:100\n"),
            std::string::npos)
      << text;
  // What extras bring is left out where there are none: it changes nothing.
  EXPECT_EQ(ScenarioInputs(Scenario("", {{"amount", "1000"},
                                         {"rate", "5"},
                                         {"payments", "3"},
                                         {"extra", ""},
                                         {"extra_effect", "term"}})),
            "Loan amount: 1000, Annual interest rate %: 5, Number of payments: 3");
}

}  // namespace
}  // namespace vertora
