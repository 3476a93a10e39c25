// The worksheets' Chart key as vertora-calc runs it: the points of each
// picture in the schedule's table and plots, every marked point the
// worksheet's own figure, and bad input refused with the worksheet's messages.
#include "finance/worksheet_charts/worksheet_charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue.h"
#include "app/form_help.h"
#include "cli/batch.h"
#include "finance/financial_forms.h"
#include "forms/chart_figures.h"
#include "forms/dialog_template.h"
#include "forms/field_keys.h"

namespace vertora {
namespace {

using nlohmann::json;

// Runs one batch request that fills the fields and presses a single key. The dump-and-parse step
// turns the outcome into plain nlohmann json carrying messages, results by id and, after a chart
// press, a table.
json Press(const std::string& form, const json& fields, const std::string& key) {
  return json::parse(
      RunBatchRequest({{"form", form}, {"fields", fields}, {"press", {key}}}).dump());
}

// Finds the named column's index in the table header, then takes that cell from every row. With no
// table, as after an error message, the result is empty.
std::vector<std::string> Column(const json& outcome, const std::string& name) {
  std::vector<std::string> texts;
  if (!outcome.contains("table")) return texts;
  const json& columns = outcome["table"]["columns"];
  const auto at = std::find(columns.begin(), columns.end(), name) - columns.begin();
  for (const json& row : outcome["table"]["rows"]) texts.push_back(row.at(at));
  return texts;
}

// The rows whose "point" column names `point`.
std::vector<std::size_t> RowsMarked(const json& outcome, const std::string& point) {
  std::vector<std::size_t> rows;
  const std::vector<std::string> points = Column(outcome, "point");
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (points[k] == point) rows.push_back(k);
  }
  return rows;
}

// If the chart gave something other than a Schedule, the test is marked failed but gets an empty
// Schedule, so it can go on instead of std::get throwing.
Schedule Shown(const ChartOutcome& outcome) {
  EXPECT_TRUE(std::holds_alternative<Schedule>(outcome));
  return std::holds_alternative<Schedule>(outcome) ? std::get<Schedule>(outcome) : Schedule();
}

// Every point and marker of a plot lies inside its axes.
void ExpectInView(const ChartPlot& plot) {
  // The bounds are inclusive, so points may sit exactly on an axis end.
  const auto inside = [&](const ChartPoint& p) {
    EXPECT_LE(plot.x.low, p.x) << plot.title;
    EXPECT_GE(plot.x.high, p.x) << plot.title;
    EXPECT_LE(plot.y.low, p.y) << plot.title;
    EXPECT_GE(plot.y.high, p.y) << plot.title;
  };
  for (const PlotSeries& series : plot.series) std::ranges::for_each(series.points, inside);
  for (const PlotMarker& marker : plot.markers) inside(marker.at);
}

// --- The NPV profile ------------------------------------------------------------------

TEST(NpvProfileChart, NpvChangesSignExactlyAtEveryIrrTheWorksheetShows) {
  struct Case {
    std::string flows, rate;
  } cases[] = {
      {"-100;230;-132", "5"},                    // IRRs 10 % and 20 %
      {"-10000; 3000; 4200; 6800", "10"},        // one IRR
      {"-1000;3600;-4310;1716", "50"},           // three
      {"-70000 12000 15000 18000 21000", "10"},  // a negative IRR
  };
  for (const Case& c : cases) {
    // The same fields are pressed on chart and on the worksheet's own key, so the chart's marked
    // rows can be compared with the worksheet's result texts.
    const json fields = {{"flows", c.flows}, {"rate", c.rate}};
    const json chart = Press("CASH_FLOWS", fields, "chart");
    const json own = Press("CASH_FLOWS", fields, "ok");
    ASSERT_EQ(chart["messages"], json::array()) << c.flows;
    const std::vector<std::string> rates = Column(chart, "rate"), npv = Column(chart, "npv");
    std::vector<std::string> irrs;
    for (std::size_t row : RowsMarked(chart, "IRR")) {
      irrs.push_back(rates[row]);
      EXPECT_EQ(npv[row], "0.00") << c.flows;
    }
    std::string joined;
    // The IRRs are joined with "; " so they can be compared with the worksheet's single result
    // text that lists them all.
    for (const std::string& irr : irrs) joined += (joined.empty() ? "" : "; ") + irr;
    EXPECT_EQ(joined, own["results"]["1568"]) << c.flows;
    // Between two IRR rows the sign holds; across one it turns.
    int sign = 0, turns = 0;
    for (std::size_t k = 0; k < npv.size(); ++k) {
      if (npv[k] == "0.00") continue;
      const int now = npv[k].front() == '-' ? -1 : 1;
      if (sign != 0 && now != sign) ++turns;
      sign = now;
    }
    EXPECT_EQ(turns, static_cast<int>(irrs.size())) << c.flows;
    // Exactly one row carries the typed rate, and its NPV must equal the worksheet's own result
    // text.
    const std::vector<std::size_t> typed = RowsMarked(chart, "Rate typed");
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(npv[typed[0]], own["results"]["1565"]) << c.flows;
  }
}

TEST(NpvProfileChart, MarksEveryIrrAndDrawsTheFlowsAsBars) {
  const double flows[] = {-100, 230, -132};
  // At 5 %: -100 + 230/1.05 - 132/1.1025 = -100 + 219.05 - 119.73 = -0.68, the figure in the
  // typed-rate marker. The typed rate is marker 0, and marker 1 is the 10 % IRR.
  const Schedule schedule = Shown(NpvProfileChart(flows, 5));
  ASSERT_EQ(schedule.chart.plots.size(), 2u);
  const ChartPlot& profile = schedule.chart.plots[0];
  ASSERT_EQ(profile.markers.size(), 3u);
  EXPECT_NEAR(profile.markers[1].at.x, 10, 1e-9);
  EXPECT_EQ(profile.markers[1].label, "IRR 10.0000 %");
  EXPECT_EQ(profile.markers[0].label, "Rate typed 5.0000 %: NPV -0.68");
  // The rate axis stays above -100 %, where 1 + rate is zero and discounting is undefined.
  EXPECT_GT(profile.x.low, -100);
  ExpectInView(profile);
  // The second plot is a single bar series with one bar per flow.
  const ChartPlot& bars = schedule.chart.plots[1];
  ASSERT_EQ(bars.series.size(), 1u);
  EXPECT_EQ(bars.series[0].kind, PlotSeries::Kind::Bars);
  EXPECT_EQ(bars.series[0].points.size(), 3u);
  ExpectInView(bars);
  EXPECT_TRUE(HasChart(schedule));
}

TEST(NpvProfileChart, FlowsWithoutAnIrrStillDrawAndTheNoteSaysSo) {
  // All three flows are positive, so the chart gives no error, no IRR row and one typed-rate row,
  // and the note explains why.
  const json chart = Press("CASH_FLOWS", {{"flows", "100; 50; 20"}, {"rate", "8"}}, "chart");
  EXPECT_EQ(chart["messages"], json::array());
  const double flows[] = {100, 50, 20};
  EXPECT_EQ(Shown(NpvProfileChart(flows, 8)).note,
            "The cash flows never change sign, so no rate makes their value zero: there is no "
            "IRR.");
  EXPECT_TRUE(RowsMarked(chart, "IRR").empty());
  EXPECT_EQ(RowsMarked(chart, "Rate typed").size(), 1u);
}

TEST(NpvProfileChart, DatedFlowsMarkTheXirrOverDates) {
  const json fields = {{"rate", "9"},
                       {"flows",
                        "2024-01-01 -10000\n2024-03-01 2750\n2024-10-30 4250\n"
                        "2025-02-15 3250\n2025-04-01 2750"}};
  const json chart = Press("DATED_CASH_FLOWS", fields, "chart");
  const json own = Press("DATED_CASH_FLOWS", fields, "ok");
  const std::vector<std::size_t> xirr = RowsMarked(chart, "XIRR");
  ASSERT_EQ(xirr.size(), 1u);
  EXPECT_EQ(Column(chart, "rate")[xirr[0]], own["results"]["1584"]);
  EXPECT_EQ(Column(chart, "npv")[RowsMarked(chart, "Rate typed")[0]], own["results"]["1583"]);

  // Both flows fall on one date. The note mentions this, and the flows plot still uses a date
  // axis.
  const DatedFlow sameDay[] = {{{2024, 1, 1}, -5}, {{2024, 1, 1}, 5}};
  const Schedule schedule = Shown(DatedNpvProfileChart(sameDay, 5));
  EXPECT_NE(schedule.note.find("one date"), std::string::npos);
  EXPECT_TRUE(schedule.chart.plots[1].x.dated);
}

// --- Break-even --------------------------------------------------------------------------

TEST(BreakEvenChart, RevenueMeetsTotalCostAtTheQuantityTheWorksheetSolves) {
  // Break-even is 3000 / (25 - 15) = 300 units, where revenue 25 x 300 and total cost 3000 + 15 x
  // 300 both reach 7500. At the typed 400 units the profit is 400 x 10 - 3000 = 1000.
  const json fields = {
      {"fixed_cost", "3000"}, {"variable_cost", "15"}, {"price", "25"}, {"quantity", "400"}};
  const json chart = Press("BREAK_EVEN", fields, "chart");
  ASSERT_EQ(chart["messages"], json::array());
  const std::size_t even = RowsMarked(chart, "Break-even").at(0);
  EXPECT_EQ(Column(chart, "quantity")[even], "300.0000");
  EXPECT_EQ(Column(chart, "revenue")[even], "7500.00");
  EXPECT_EQ(Column(chart, "total_cost")[even], "7500.00");
  EXPECT_EQ(Column(chart, "profit")[RowsMarked(chart, "Quantity typed").at(0)], "1000.00");
  // Below the break-even a loss, above it a profit; from 0 to beyond it.
  const std::vector<std::string> quantity = Column(chart, "quantity"),
                                 profit = Column(chart, "profit");
  EXPECT_EQ(quantity.front(), "0.0000");
  EXPECT_EQ(profit.front(), "-3000.00");
  EXPECT_GT(std::stod(quantity.back()), 400);
  // Only rows under 300 may show a minus sign, so the row at 300 itself must read 0.00 and not
  // -0.00.
  for (std::size_t k = 0; k < quantity.size(); ++k) {
    EXPECT_EQ(std::stod(quantity[k]) < 300, profit[k].front() == '-') << quantity[k];
  }
}

TEST(BreakEvenChart, WithoutABreakEvenTheLinesStillDrawAndTheNoteGivesTheKeysReason) {
  // With the price equal to the variable cost there is no break-even, yet the chart raises no
  // message and still builds a table of more than two rows.
  const json chart = Press(
      "BREAK_EVEN", {{"fixed_cost", "3000"}, {"variable_cost", "25"}, {"price", "25"}}, "chart");
  EXPECT_EQ(chart["messages"], json::array());
  EXPECT_EQ(Shown(BreakEvenChart(3000, 25, 25, std::nullopt)).note,
            "The price equals the variable cost: each unit adds nothing, so no quantity reaches "
            "the profit !!!");
  EXPECT_GT(chart["table"]["rows"].size(), 2u);
}

// --- Statistics ----------------------------------------------------------------------------

TEST(StatisticsChart, PairsGiveEveryPointTheCurveAndThePredictions) {
  struct Case {
    std::string model, name;
  } cases[] = {{"lin", "y = 1.0000 + 2.0000x, r² = 1.0000"},
               {"exp", "y = "},
               {"pwr", "y = "},
               {"ln", "y = "}};
  // For each model, the four data pairs plus the predicted point make five x rows. The Predicted y
  // row's y must equal the worksheet's own result under 1680.
  for (const Case& c : cases) {
    const json chart = Press(
        "STATISTICS", {{"data", "1,3 2,5 3,7 4,9"}, {"model", c.model}, {"x_new", "5"}}, "chart");
    ASSERT_EQ(chart["messages"], json::array()) << c.model;
    const std::vector<std::string> x = Column(chart, "x");
    ASSERT_EQ(x.size(), 5u) << c.model;
    const std::size_t predicted = RowsMarked(chart, "Predicted y").at(0);
    const json own = Press("STATISTICS",
                           {{"data", "1,3 2,5 3,7 4,9"}, {"model", c.model}, {"x_new", "5"}}, "ok");
    EXPECT_EQ(Column(chart, "y")[predicted], own["results"]["1680"]) << c.model;
  }
  DataSet data{{1, 2, 3, 4}, {3, 5, 7, 9}};
  // The pairs fit y = 1 + 2x exactly. With no x to predict from and y given as 8, the marker
  // predicts x = (8 - 1) / 2 = 3.5. The data are the scatter series and the fitted curve is the
  // second series.
  const Schedule schedule = Shown(StatisticsChart(data, RegressionModel::Linear, NAN, 8));
  const ChartPlot& plot = schedule.chart.plots.at(0);
  ASSERT_EQ(plot.series.size(), 2u);
  EXPECT_EQ(plot.series[0].kind, PlotSeries::Kind::Scatter);
  EXPECT_EQ(plot.series[1].name, "y = 1.0000 + 2.0000x, r² = 1.0000");
  EXPECT_EQ(plot.markers.at(0).label, "Predicted x: x 3.5000, y 8.0000");
  ExpectInView(plot);
}

TEST(StatisticsChart, SingleFiguresGiveAHistogramInSturgesBinsWithTheMeanMarked) {
  // Single figures 1 to 100 with no y values give a histogram. Column 2 holds each bin's count,
  // and the counts must sum to 100. The mean is (1 + 100) / 2 = 50.5.
  DataSet data;
  for (int k = 1; k <= 100; ++k) data.x.push_back(k);
  const Schedule schedule = Shown(StatisticsChart(data, RegressionModel::Linear, NAN, NAN));
  ASSERT_EQ(schedule.rows.size(), 8u);  // ceil(log2 100) + 1
  int counted = 0;
  for (const auto& row : schedule.rows) counted += std::stoi(row[2]);
  EXPECT_EQ(counted, 100);
  const ChartPlot& plot = schedule.chart.plots.at(0);
  EXPECT_EQ(plot.markers.at(0).label, "Mean 50.5000");
  ExpectInView(plot);

  // Three equal values fall into a single bin that holds all three.
  const Schedule one = Shown(StatisticsChart({{7, 7, 7}, {}}, RegressionModel::Linear, NAN, NAN));
  ASSERT_EQ(one.rows.size(), 1u);
  EXPECT_EQ(one.rows[0][2], "3");
}

// --- Bond ----------------------------------------------------------------------------------

TEST(BondChart, TheCurveMeetsItsDurationTangentAtTheYieldAndLiesAboveIt) {
  // A ten-year 5 % bond priced at a 6 % yield with two coupons a year. At the typed yield, both
  // the price and the duration tangent equal the worksheet's solve_price figure. On every other
  // row the price must lie strictly above the tangent.
  const json fields = {
      {"settlement", "2024-03-15"}, {"maturity", "2034-03-15"}, {"coupon", "5"}, {"yield", "6"},
      {"frequency", "2"},           {"basis", "30/360"}};
  const json chart = Press("BOND", fields, "chart");
  ASSERT_EQ(chart["messages"], json::array());
  const json own = Press("BOND", fields, "solve_price");
  const std::size_t now = RowsMarked(chart, "Yield typed").at(0);
  EXPECT_EQ(Column(chart, "price")[now], own["results"]["1625"]);
  EXPECT_EQ(Column(chart, "tangent")[now], own["results"]["1625"]);
  const std::vector<std::string> price = Column(chart, "price"), tangent = Column(chart, "tangent");
  for (std::size_t k = 0; k < price.size(); ++k) {
    if (k != now) {
      EXPECT_GT(std::stod(price[k]), std::stod(tangent[k])) << k;
    }
  }
  // Price falls as the yield rises.
  EXPECT_GT(std::stod(price.front()), std::stod(price.back()));
}

// --- Time value of money -------------------------------------------------------------------

TEST(TvmChart, EveryBalanceIsTheWorksheetsFutureValueAfterThatManyPayments) {
  // The fixed seed makes the 25 trials the same on every run. They mix rates from -5 to 20,
  // amounts up to 1e5 either way, 1 to 120 payments, periods per year of 1 to 52 drawn separately
  // for p_y and c_y, and alternating payment timing.
  std::mt19937 random(20261218);
  std::uniform_real_distribution<double> rate(-5, 20), amount(-1e5, 1e5);
  std::uniform_int_distribution<int> count(1, 120), perYear(1, 52);
  for (int trial = 0; trial < 25; ++trial) {
    json fields = {
        {"n", std::to_string(count(random))},     {"i", std::to_string(rate(random))},
        {"pv", std::to_string(amount(random))},   {"pmt", std::to_string(amount(random) / 50)},
        {"p_y", std::to_string(perYear(random))}, {"c_y", std::to_string(perYear(random))},
        {"timing", trial % 2 ? "begin" : "end"}};
    const json chart = Press("TVM", fields, "chart");
    ASSERT_EQ(chart["messages"], json::array()) << fields.dump();
    const std::vector<std::string> balance = Column(chart, "balance");
    const int n = std::stoi(fields["n"].get<std::string>());
    // Row 0 is the opening balance, so n payments give n + 1 rows.
    ASSERT_EQ(balance.size(), static_cast<std::size_t>(n + 1));
    // For the first payment, a middle one and the last, TVM is rerun with n set to k and solve_fv.
    // The balance after k payments must be the negated future value, within half a cent for
    // rounding plus a relative 1e-12 for large amounts.
    for (int k : {1, n / 2 + 1, n}) {
      fields["n"] = std::to_string(k);
      const json own = Press("TVM", fields, "solve_fv");
      const double fv = std::stod(own["results"]["1515"].get<std::string>());
      EXPECT_NEAR(std::stod(balance[static_cast<std::size_t>(k)]), -fv,
                  0.0051 + std::abs(fv) * 1e-12)
          << fields.dump();
    }
  }
}

TEST(TvmChart, ALoanRunsDownToZeroAndAHugeNIsRefused) {
  // Row 1 of 200000 at 6 % a year: interest 200000 x 0.5 % = 1000.00, principal 1199.10 - 1000.00
  // = 199.10, balance 199800.90. 360 payments plus the opening row make 361 rows.
  const json loan = {{"n", "360"}, {"i", "6"}, {"pv", "200000"}, {"pmt", "-1199.10"}};
  const json chart = Press("TVM", loan, "chart");
  ASSERT_EQ(chart["table"]["rows"].size(), 361u);
  EXPECT_EQ(chart["table"]["rows"][1], json({"1", "-1199.10", "1000.00", "199.10", "199800.90"}));

  json huge = loan;
  // More than 10000 payments are refused with an error message in the same message form the
  // worksheet keys use.
  huge["n"] = "10001";
  huge["i"] = "0.1";
  EXPECT_EQ(
      Press("TVM", huge, "chart")["messages"],
      json::parse(
          R"([{"caption": "ERROR !!!", "text": "The chart shows at most 10000 payments (N) !!!"}])"));
  json part = loan;
  // N of 12.5 gives 14 rows, one more than the 13 of 12 whole payments plus the opening row. The
  // note says N is not whole.
  part["n"] = "12.5";
  EXPECT_EQ(Press("TVM", part, "chart")["table"]["rows"].size(), 14u);
  const TvmTerms terms{.n = 12.5, .i = 6, .pv = 200000, .pmt = -1199.10};
  EXPECT_NE(Shown(TvmBalanceChart(terms, -190000)).note.find("not a whole"), std::string::npos);
}

// --- Percent change, profit margin, rate conversion ----------------------------------------

TEST(SmallWorksheetCharts, EndOnTheWorksheetsOwnFigure) {
  // 100 grows by 10 % each period: 110, 121, 133.10. With 2.5 periods, the last value must be the
  // worksheet's own solve_new figure.
  const json growth =
      Press("PERCENT_CHANGE", {{"old", "100"}, {"pct", "10"}, {"periods", "3"}}, "chart");
  EXPECT_EQ(Column(growth, "value"),
            (std::vector<std::string>{"100.00", "110.00", "121.00", "133.10"}));
  const json part = {{"old", "100"}, {"pct", "10"}, {"periods", "2.5"}};
  EXPECT_EQ(Column(Press("PERCENT_CHANGE", part, "chart"), "value").back(),
            Press("PERCENT_CHANGE", part, "solve_new")["results"]["1722"]);

  // Each row holds the amount and its share of the price: 60/80 = 75 %, 20/80 = 25 %, and 100 %
  // for the price.
  const json margin = Press("PROFIT_MARGIN", {{"cost", "60"}, {"price", "80"}}, "chart");
  EXPECT_EQ(
      margin["table"]["rows"],
      json::parse(
          R"([["Cost","60.00","75.0000"],["Margin","20.00","25.0000"],["Price","80.00","100.0000"]])"));
  // A cost of 90 above a price of 80 stacks two parts, the second named Loss.
  const Schedule loss = Shown(ProfitMarginChart(90, 80));
  EXPECT_EQ(loss.chart.plots.at(0).stack.size(), 2u);
  EXPECT_EQ(loss.chart.plots.at(0).stack[1].name, "Loss");

  // 12 % nominal, compounded 12 times a year. The last of the 366 rows is the continuous case, and
  // the Typed row's effective rate equals solve_effective's figure.
  const json fields = {{"nominal", "12"}, {"c_y", "12"}};
  const json rates = Press("ICONV", fields, "chart");
  EXPECT_EQ(rates["table"]["rows"].size(), 366u);
  const std::size_t typed = RowsMarked(rates, "Typed").at(0);
  EXPECT_EQ(Column(rates, "effective")[typed],
            Press("ICONV", fields, "solve_effective")["results"]["1533"]);
  EXPECT_EQ(Column(rates, "periods").back(), "continuous");
}

// --- Bad input and what the key leaves alone -----------------------------------------------

TEST(ChartKey, RefusesBadInputWithTheWorksheetKeysMessages) {
  struct Case {
    std::string form;
    json fields;
    std::string key;  // the worksheet's key that gives the same message
  } cases[] = {
      {"CASH_FLOWS", {{"rate", "x"}, {"flows", "-1;2"}}, "ok"},
      {"CASH_FLOWS", {{"rate", "-100"}, {"flows", "-1;2"}}, "ok"},
      {"CASH_FLOWS", {{"rate", "5"}, {"flows", "-1;abc"}}, "ok"},
      {"DATED_CASH_FLOWS", {{"rate", "5"}, {"flows", "2024-02-30 5"}}, "ok"},
      {"STATISTICS", {{"data", "1,2 3"}, {"model", "lin"}}, "ok"},
      {"STATISTICS", {{"data", "0,2 3,4"}, {"model", "ln"}}, "ok"},
      {"BOND",
       {{"settlement", "2024-03-15"}, {"maturity", "2020-01-01"}, {"coupon", "5"}, {"yield", "6"}},
       "solve_price"},
      {"TVM", {{"n", "10"}, {"i", "5"}, {"pv", "-100"}, {"pmt", "0"}, {"p_y", "0"}}, "solve_fv"},
      {"TVM", {{"n", "ten"}, {"i", "5"}, {"pv", "-100"}, {"pmt", "0"}}, "solve_fv"},
      {"ICONV", {{"nominal", "12"}, {"c_y", "0"}}, "solve_effective"},
      {"PERCENT_CHANGE", {{"old", "100"}, {"pct", "-120"}, {"periods", "2"}}, "solve_new"},
      {"PROFIT_MARGIN", {{"cost", "60"}, {"price", "0"}}, "solve_margin"},
      {"BREAK_EVEN",
       {{"fixed_cost", "-1"}, {"variable_cost", "5"}, {"price", "9"}, {"quantity", "10"}},
       "solve_profit"},
  };
  // The chart must refuse with the same nonempty messages as the worksheet's own key, and give no
  // table, either absent or null.
  for (const Case& c : cases) {
    const json chart = Press(c.form, c.fields, "chart");
    const json own = Press(c.form, c.fields, c.key);
    EXPECT_NE(chart["messages"], json::array()) << c.form << c.fields.dump();
    EXPECT_EQ(chart["messages"], own["messages"]) << c.form << c.fields.dump();
    EXPECT_FALSE(chart.contains("table") && !chart["table"].is_null()) << c.form;
  }
}

TEST(ChartKey, WritesNoResultAndEnterStaysWithTheWorksheetsKey) {
  const json fields = {{"flows", "-100;230;-132"}, {"rate", "5"}};
  const json chart = Press("CASH_FLOWS", fields, "chart");
  // The chart key solves nothing, so every result text stays empty.
  for (const auto& [id, text] : chart["results"].items()) EXPECT_EQ(text, "") << id;
  // Every worksheet but DATE has the key; Enter presses the worksheet's own default key.
  for (auto family :
       {TimeValueForms(), CashFlowForms(), BondForms(), StatisticsForms(), SolveKeyForms()}) {
    // In every family but the date forms, the chart section lists no results, and its button in
    // the dialog template is a Button labelled Chart.
    for (const FormSpec& form : family) {
      const Section* key = form.sectionNamed("chart");
      ASSERT_NE(key, nullptr) << form.className;
      EXPECT_TRUE(key->results.empty());
      const DialogTemplate* layout = FindDialogTemplate(form.templateId);
      ASSERT_NE(layout, nullptr);
      const ControlTemplate* button = layout->control(key->button);
      ASSERT_NE(button, nullptr) << form.className;
      EXPECT_EQ(button->kind, ControlKind::Button) << form.className;
      EXPECT_EQ(button->text, "Chart");
    }
  }
  for (const FormSpec& form : DateForms()) EXPECT_EQ(form.sectionNamed("chart"), nullptr);
}

// --- The plot's axes ------------------------------------------------------------------------

TEST(PlotAxes, RangesAndTicksSitOnRoundValues) {
  // 3.2 to 17.9 rounds out to 0 to 20. Equal ends of 5 and 5 are widened so the axis starts at
  // 4.4, and NaN ends give an axis up to 1. Ticks for -0.3 to 0.5, with at most 5, step by 0.2 and
  // stay inside the axis.
  const PlotAxis axis = RoundedAxis("Rate", 3.2, 17.9);
  EXPECT_EQ(axis.low, 0);
  EXPECT_EQ(axis.high, 20);
  EXPECT_NEAR(RoundedAxis("", 5, 5).low, 4.4, 1e-12);
  EXPECT_EQ(RoundedAxis("", NAN, NAN).high, 1);
  std::vector<std::string> labels;
  for (const ChartTick& tick : PlotTicks({"", -0.3, 0.5}, 5)) labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"-0.2", "0.0", "0.2", "0.4"}));

  // 2000 random ranges at scales from 1e-6 to 1e12. Each rounded axis must hold both ends. For at
  // most 2, 5 and 11 ticks, there must be between 1 and that many, all inside the axis up to a
  // tolerance scaled to the data.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> exponent(-6, 12), unit(-1, 1);
  for (int trial = 0; trial < 2000; ++trial) {
    const double scale = std::pow(10.0, exponent(random));
    const double a = unit(random) * scale, b = unit(random) * scale;
    const PlotAxis rounded = RoundedAxis("", a, b);
    ASSERT_LE(rounded.low, std::min(a, b));
    ASSERT_GE(rounded.high, std::max(a, b));
    for (int most : {2, 5, 11}) {
      const std::vector<ChartTick> ticks = PlotTicks(rounded, most);
      ASSERT_LE(ticks.size(), static_cast<std::size_t>(most));
      ASSERT_GE(ticks.size(), 1u);
      for (const ChartTick& tick : ticks) {
        ASSERT_GE(tick.at, rounded.low - 1e-9 * scale);
        ASSERT_LE(tick.at, rounded.high + 1e-9 * scale);
      }
    }
  }
}

// Where a point stands along an axis, as a share of the axis from its low end.
double Along(const PlotAxis& axis, double value) {
  // A logarithmic axis measures in log10, so its values must be positive. The result is 0 at the
  // low end and 1 at the high end.
  const auto drawn = [&axis](double v) { return axis.logarithmic ? std::log10(v) : v; };
  return (drawn(value) - drawn(axis.low)) / (drawn(axis.high) - drawn(axis.low));
}

// A worksheet's fields as its manual's worked example leaves them: what was
// typed, and what its key wrote into the fields it solves.
json WorkedExample(const FormSpec& form) {
  // Starts from the example's typed fields, then adds the shown values only where the name is an
  // input, so shown results are not typed. A form without help gives an empty object.
  json fields = json::object();
  const FormHelp* help = HelpOf(form);
  if (help == nullptr) return fields;
  for (const FieldText& field : help->example) fields[std::string(field.name)] = field.text;
  for (const FieldText& field : help->shows) {
    if (InputByKey(form, field.name) != nullptr) fields[std::string(field.name)] = field.text;
  }
  return fields;
}

// No marker and no data point sits on the edge of its plot, where its dot
// would be cut: every one stands inside both axes with room for the dot.
TEST(PlotAxes, EveryMarkedPointOfEveryWorksheetsPictureHasRoomForItsDot) {
  struct Case {
    std::string form;
    json fields;  // null: the worksheet's worked example
  };
  std::vector<Case> cases;
  // Every form with a chart key is run once on its worked example, and there must be nine such
  // forms.
  for (const FormSpec* form : AllForms()) {
    if (form->sectionNamed(kChartKeyName) != nullptr)
      cases.push_back({std::string(form->className), nullptr});
  }
  ASSERT_EQ(cases.size(), 9u);
  // Marked points on the ends of the figures drawn.
  const Case ends[] = {
      {"STATISTICS", {{"data", "1,3 2,5 3,7 4,9"}, {"model", "lin"}, {"x_new", "4"}}},
      {"STATISTICS", {{"data", "3 5 5 8 13"}, {"model", "lin"}}},
      {"BREAK_EVEN",
       {{"fixed_cost", "3000"}, {"variable_cost", "15"}, {"price", "25"}, {"quantity", "0"}}},
      {"BREAK_EVEN", {{"fixed_cost", "0"}, {"variable_cost", "15"}, {"price", "25"}}},
      {"ICONV", {{"nominal", "12"}, {"c_y", "365"}}},
      {"ICONV", {{"nominal", "12"}, {"c_y", "continuous"}}},
      {"ICONV", {{"nominal", "12"}, {"c_y", "8760"}}},
      {"PERCENT_CHANGE", {{"old", "100"}, {"pct", "-100"}, {"periods", "4"}}},
      {"TVM", {{"n", "10"}, {"i", "5"}, {"pv", "0"}, {"pmt", "-100"}}},
  };
  cases.insert(cases.end(), std::begin(ends), std::end(ends));
  for (const Case& c : cases) {
    const json fields = c.fields.is_null() ? WorkedExample(*FindForm(c.form)) : c.fields;
    SCOPED_TRACE(c.form + " " + fields.dump());
    std::optional<Schedule> shown;
    // Passing `shown` makes RunBatchRequest hand back the Schedule behind the chart, so the plots
    // themselves can be checked and not just the table.
    RunBatchRequest({{"form", c.form}, {"fields", fields}, {"press", {"chart"}}}, &shown);
    ASSERT_TRUE(shown.has_value());
    for (const ChartPlot& plot : shown->chart.plots) {
      std::vector<ChartPoint> dots;
      // Only markers and scatter points count as dots; line and bar series are not checked.
      for (const PlotMarker& marker : plot.markers) dots.push_back(marker.at);
      for (const PlotSeries& series : plot.series) {
        if (series.kind == PlotSeries::Kind::Scatter)
          dots.insert(dots.end(), series.points.begin(), series.points.end());
      }
      for (const ChartPoint& dot : dots) {
        for (const auto& [axis, at] : {std::pair{&plot.x, dot.x}, std::pair{&plot.y, dot.y}}) {
          // Each dot must lie between 3 % and 97 % of each axis, leaving a margin at both ends for
          // its dot.
          EXPECT_GT(Along(*axis, at), 0.03) << plot.title << " " << axis->title << " " << at;
          EXPECT_LT(Along(*axis, at), 0.97) << plot.title << " " << axis->title << " " << at;
        }
      }
    }
  }
}

TEST(PlotAxes, AScheduleOfPlotsHasAChartAndItsCurvesAsLines) {
  Schedule schedule;
  // A plot holding one line series and one bar series.
  schedule.chart.plots.push_back(
      {.title = "NPV profile",
       .x = {"Rate"},
       .series = {{.name = "NPV", .points = {{0, 1}, {1, 0}}},
                  {.kind = PlotSeries::Kind::Bars, .name = "Flows", .points = {{0, 1}}}}});
  EXPECT_TRUE(HasChart(schedule));
  // ChartFigures keeps only the line series and takes the time axis title from the plot's x axis.
  const ScheduleChartFigures figures = ChartFigures(schedule);
  ASSERT_EQ(figures.lines.size(), 1u);
  EXPECT_EQ(figures.lines[0].name, "NPV");
  EXPECT_EQ(figures.timeAxisTitle, "Rate");
}

}  // namespace
}  // namespace vertora
