/*
 * Checks the chart data built from finance schedules: titles and axis names, bars that group rows
 * by calendar year or by runs of years, balance points, and the ticks placed along each axis. Each
 * test builds a Schedule with the helpers below, passes it to ChartFigures, and hands the result
 * to TimeTicks or BarTicks. The schedule's chart hints pick the columns that ChartFigures reads,
 * and Total reads the same columns from the totals row. The plot tests do not use a schedule. They
 * give PlotTicks and FitPlotAxes hand-built axes and check which round ticks survive the fitting.
 */
#include "forms/chart_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "finance/decimal_text.h"
#include "finance/depreciation.h"
#include "finance/loan_schedule.h"
#include "forms/number_text.h"
#include "investment/payment_plan_schedule.h"

namespace vertora {
namespace {

// Every loan is for 20,000,000 cents at a parsed rate of 6; only the count, the frequency and the
// first date change. The table is built from the same request that built the schedule, so its rows
// and totals match.
Schedule Loan(int payments, int perYear, std::optional<CivilDate> first) {
  LoanRequest request{.amountCents = 20'000'000,
                      .rate = *ParseDecimalRate(u"6"),
                      .payments = payments,
                      .perYear = perYear,
                      .firstDate = first};
  return LoanScheduleTable(request, BuildLoanSchedule(request));
}

// std::get throws std::bad_variant_access if BuildDepreciation returns its other alternative,
// which makes the test fail instead of reading bad rows.
Schedule Depreciation(int life) {
  const DepreciationRequest request{.cost = 10000, .salvage = 1000, .life = life};
  return DepreciationScheduleTable(
      request, std::get<std::vector<DepreciationYear>>(BuildDepreciation(request)));
}

// A negative column reads as 0, so a chart with no such column compares its bar sums against zero.
double Total(const Schedule& schedule, int column) {
  return column < 0 ? 0 : ParseNumber(schedule.totals[std::size_t(column)]);
}

// What each chart says it shows, and that the bars add up to the totals.
TEST(ChartFigures, TitlesAxesAndBarsSayWhatTheyShow) {
  // One row of expectations: the six titles and names, the bar count, and the labels of the first
  // and last bar.
  struct Case {
    const char* what;
    Schedule schedule;
    std::string balanceTitle, timeAxis, barsTitle, barsAxis, interest, principal;
    std::size_t bars;
    std::string firstBar, lastBar;
  };
  const CivilDate jan31{2027, 1, 31};
  // The bar counts follow the calendar. Thirteen monthly payments from January 2027 reach January
  // 2028, which gives two bars. Dated weekly payments from 2027 run through 2218; in bars of five
  // years that is 39 bars, and the last holds only 2217–2218.
  const Case cases[] = {
      {"depreciation", Depreciation(5), "Book value", "Year", "Depreciation per year", "Year", "",
       "Depreciation", 5, "1", "5"},
      {"mortgage plan", PaymentPlanSchedule({200000, 0.5, 360}), "Balance", "Payment",
       "Paid per year", "Year", "Interest", "Capital covered", 30, "1", "30"},
      {"dated monthly loan", Loan(360, 12, jan31), "Balance", "Date", "Paid per year", "Year",
       "Interest", "Principal", 30, "2027", "2056"},
      {"a loan into a second year", Loan(13, 12, jan31), "Balance", "Date", "Paid per year", "Year",
       "Interest", "Principal", 2, "2027", "2028"},
      // 10,000 weekly payments run 193 years: a bar holds five of them.
      {"undated weekly loan", Loan(10000, 52, std::nullopt), "Balance", "Payment",
       "Paid per 5 years", "Years", "Interest", "Principal", 39, "1\u20135", "191\u2013193"},
      {"dated weekly loan", Loan(10000, 52, jan31), "Balance", "Date", "Paid per 5 years", "Years",
       "Interest", "Principal", 39, "2027\u20132031", "2217\u20132218"},
      {"no rows", PaymentPlanSchedule({1000, 1, 0}), "Balance", "Payment", "Paid per year", "Year",
       "Interest", "Capital covered", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScheduleChartFigures figures = ChartFigures(c.schedule);
    EXPECT_EQ(figures.balanceTitle, c.balanceTitle);
    EXPECT_EQ(figures.timeAxisTitle, c.timeAxis);
    EXPECT_EQ(figures.barsTitle, c.barsTitle);
    EXPECT_EQ(figures.barsAxisTitle, c.barsAxis);
    EXPECT_EQ(figures.interestName, c.interest);
    EXPECT_EQ(figures.principalName, c.principal);
    // Every row here is well formed, so each one gives exactly one balance point.
    EXPECT_EQ(figures.balance.size(), c.schedule.rows.size());
    ASSERT_EQ(figures.bars.size(), c.bars);
    EXPECT_LE(figures.bars.size(), std::size_t(kMaxBars));
    // With no bars there are no labels or sums to check.
    if (c.bars == 0) continue;
    EXPECT_EQ(figures.bars.front().label, c.firstBar);
    EXPECT_EQ(figures.bars.back().label, c.lastBar);
    double interest = 0, principal = 0;
    for (const ChartBar& bar : figures.bars) {
      interest += bar.interest;
      principal += bar.principal;
    }
    // Each text is its figure to the half cent.
    const ScheduleChart& hints = c.schedule.chart;
    // Each total text is rounded to half a cent, so the gap can grow by 0.005 per row: 360 rows
    // allow 1.8.
    const double slack = 0.005 * double(c.schedule.rows.size());
    EXPECT_NEAR(interest, Total(c.schedule, hints.interest), slack);
    EXPECT_NEAR(principal, Total(c.schedule, hints.principal), slack);
  }
}

// A dated loan's first bar holds the payments of its first calendar year.
TEST(ChartFigures, DatedBarsSumCalendarYears) {
  // Monthly payments from 30 June 2027 split 7 + 12 + 5 across 2027, 2028 and 2029, which gives
  // three bars.
  const Schedule loan = Loan(24, 12, CivilDate{2027, 6, 30});
  const ScheduleChartFigures figures = ChartFigures(loan);
  ASSERT_EQ(figures.bars.size(), 3u);
  double firstYear = 0;
  // Rows 0 to 6 are the seven payments dated in 2027; column 4 is read as the principal figure.
  for (std::size_t r = 0; r < 7; ++r) firstYear += ParseNumber(loan.rows[r][4]);  // Jun..Dec
  EXPECT_NEAR(figures.bars[0].principal, firstYear, 1e-6);
  // Time on a dated axis is a day number, so the first balance point sits at the first payment's
  // day.
  EXPECT_EQ(figures.balance.front().x, double(DayNumber({2027, 6, 30})));
}

TEST(ChartFigures, FiguresThatAreNoNumbersAreLeftOut) {
  Schedule schedule = Loan(3, 12, CivilDate{2027, 1, 31});
  // Each of the three rows is spoiled differently: an unparseable balance, an impossible date, and
  // a row cut to two cells.
  schedule.rows[0][6] = "NaN";         // balance
  schedule.rows[1][1] = "2027-02-30";  // no such day
  schedule.rows[2].resize(2);
  const ScheduleChartFigures figures = ChartFigures(schedule);
  // No row keeps both a valid date and a valid balance, so there are no balance points. Only row 0
  // still counts toward a bar.
  EXPECT_TRUE(figures.balance.empty());
  ASSERT_EQ(figures.bars.size(), 1u);
  EXPECT_EQ(figures.bars[0].label, "2027");
  EXPECT_EQ(figures.bars[0].interest, ParseNumber(schedule.rows[0][3]));

  Schedule odd = schedule;
  // The columns point outside the rows or below zero, and there are zero rows per year.
  // ChartFigures must then leave the titles and figures empty rather than fail.
  odd.chart = {.balance = 40, .interest = -1, .principal = 99, .date = 7, .rowsPerYear = 0};
  const ScheduleChartFigures none = ChartFigures(odd);
  EXPECT_TRUE(none.balanceTitle.empty());
  EXPECT_TRUE(none.balance.empty());
  EXPECT_TRUE(TimeTicks(none, 10).empty());
}

// Collects the tick labels in order so that whole tick lists can be compared at once.
std::vector<std::string> Labels(const std::vector<ChartTick>& ticks) {
  std::vector<std::string> labels;
  for (const ChartTick& tick : ticks) labels.push_back(tick.label);
  return labels;
}

// Ticks at round places, evenly spaced, never more than asked for.
TEST(ChartFigures, TimeTicksAreRoundAndEven) {
  using Labels_ = std::vector<std::string>;
  struct Case {
    const char* what;
    Schedule schedule;
    int most;
    Labels_ labels;
  };
  const CivilDate jan31{2027, 1, 31};
  // The step is the roundest one that fits within `most`. For 30 years with 7 allowed, yearly
  // ticks would give 29 and 5-year ticks give 6. Every tick lies within the span, which is why
  // 2027 never appears. Undated axes count payments instead, in steps of 50 or 2000.
  const Case cases[] = {
      {"30 years, 7 ticks",
       Loan(360, 12, jan31),
       7,
       {"2030", "2035", "2040", "2045", "2050", "2055"}},
      {"30 years, 3 ticks", Loan(360, 12, jan31), 3, {"2030", "2040", "2050"}},
      {"30 years, room for all",
       Loan(360, 12, jan31),
       40,
       {"2028", "2029", "2030", "2031", "2032", "2033", "2034", "2035", "2036", "2037",
        "2038", "2039", "2040", "2041", "2042", "2043", "2044", "2045", "2046", "2047",
        "2048", "2049", "2050", "2051", "2052", "2053", "2054", "2055", "2056"}},
      {"one year: months", Loan(12, 12, jan31), 4, {"2027-04", "2027-07", "2027-10"}},
      {"undated payments",
       Loan(360, 12, std::nullopt),
       8,
       {"50", "100", "150", "200", "250", "300", "350"}},
      {"10,000 payments",
       Loan(10000, 52, std::nullopt),
       5,
       {"2000", "4000", "6000", "8000", "10000"}},
      {"one payment", Loan(1, 12, jan31), 5, {"2027-01-31"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ChartTick> ticks = TimeTicks(ChartFigures(c.schedule), c.most);
    EXPECT_EQ(Labels(ticks), c.labels);
    // Ticks are day numbers, and years differ by a leap day, so the gaps may vary by up to two
    // days.
    for (std::size_t i = 2; i < ticks.size(); ++i) {
      const double step = ticks[1].at - ticks[0].at;
      EXPECT_NEAR(ticks[i].at - ticks[i - 1].at, step, 2.0) << "evenly spaced, to a leap day";
    }
  }
  // Room for no ticks gives no ticks.
  EXPECT_TRUE(TimeTicks(ChartFigures(Loan(360, 12, jan31)), 0).empty());
}

TEST(ChartFigures, BarTicksLabelEveryKthBar) {
  const ScheduleChartFigures figures = ChartFigures(Loan(360, 12, CivilDate{2027, 1, 31}));
  // With room for 40 labels, all 30 bars get one.
  EXPECT_EQ(Labels(BarTicks(figures, 40)).size(), 30u);
  const std::vector<ChartTick> ticks = BarTicks(figures, 7);
  // With room for 7, every fifth bar is labelled, which gives six labels.
  EXPECT_EQ(Labels(ticks),
            (std::vector<std::string>{"2027", "2032", "2037", "2042", "2047", "2052"}));
  // A bar tick sits at the bar's index: the second label is on bar 5.
  EXPECT_EQ(ticks[1].at, 5.0);
  EXPECT_TRUE(BarTicks(figures, 0).empty());
}

// A plot's axis ticks round figures only, and only what the axis can mean:
// whole periods, or powers of ten on a logarithmic axis.
TEST(ChartFigures, PlotTicksKeepToWholeNumbersAndPowersOfTen) {
  struct Case {
    const char* what;
    PlotAxis axis;
    int most;
    std::vector<std::string> labels;
  };
  // Halves over a span of 3 give seven ticks. wholeNumbers keeps only the integer ones.
  // Logarithmic axes tick at powers of ten and skip every other decade when room is short.
  const Case cases[] = {
      {"halves",
       {.low = -0.5, .high = 2.5},
       12,
       {"-0.5", "0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
      {"whole periods", {.low = -0.5, .high = 2.5, .wholeNumbers = true}, 12, {"0", "1", "2"}},
      {"one period", {.low = -0.5, .high = 0.5, .wholeNumbers = true}, 12, {"0"}},
      {"many periods",
       {.low = 0, .high = 400, .wholeNumbers = true},
       5,
       {"0", "100", "200", "300", "400"}},
      {"decades",
       {.low = 1, .high = 1e4, .logarithmic = true},
       12,
       {"1", "10", "100", "1000", "10000"}},
      {"every other decade",
       {.low = 1, .high = 1e4, .logarithmic = true},
       3,
       {"1", "100", "10000"}},
      {"below 1", {.low = 0.05, .high = 20, .logarithmic = true}, 12, {"0.1", "1", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Labels(PlotTicks(c.axis, c.most)), c.labels);
  }
}

// A dot on the end of an axis would be cut in half: the axis moves out a
// little past it, and its ticks stay the round ones they were.
TEST(ChartFigures, PlotAxesLeaveRoomForADotAtTheirEnds) {
  // The x axis counts whole periods, so its ticks stay whole even after the axis is moved out.
  ChartPlot plot{.x = {.title = "Period", .wholeNumbers = true}, .y = {"Balance"}};
  plot.series = {{.name = "Balance", .points = {{0, 200000}, {180, 120000}, {360, 0}}}};
  plot.markers = {{{0, 200000}, "PV"}, {{360, 0}, "After N"}};
  FitPlotAxes(plot);
  const struct {
    const PlotAxis& fitted;
    double low, high;  // of the figures drawn
  } axes[] = {{plot.x, 0, 360}, {plot.y, 0, 200000}};
  for (const auto& [fitted, low, high] : axes) {
    SCOPED_TRACE(fitted.title);
    PlotAxis rounded = RoundedAxis(fitted.title, low, high);
    rounded.wholeNumbers = fitted.wholeNumbers;
    const double span = fitted.high - fitted.low;
    // The fitted low lies about 4% of the fitted span below the rounded low. For x, with a high of
    // 400, that is a low of about -16.7.
    EXPECT_NEAR(rounded.low - fitted.low, span * 0.04, span * 0.005);
    // Moving the ends out must not change which round ticks are shown.
    EXPECT_EQ(Labels(PlotTicks(fitted, 6)), Labels(PlotTicks(rounded, 6)));
  }
  EXPECT_EQ(plot.x.high, 400) << "360 is far enough from the end";
  EXPECT_GT(plot.y.high, 200000);

  // A logarithmic axis from a power of ten to a power of ten, moved out in
  // its own measure: 8760 hourly periods lie near 10000.
  ChartPlot rates{.x = {.logarithmic = true}};
  rates.series = {{.points = {{1, 12}, {365, 12.7}, {8760, 12.75}}}};
  rates.markers = {{{8760, 12.75}, "Typed"}};
  FitPlotAxes(rates);
  // The low end is exactly 1, a power of ten.
  EXPECT_EQ(rates.x.low, 1);
  // The high end lies more than 0.15 decades above 8760, that is above about 12,370, so the tick
  // at 10000 stays on the axis.
  EXPECT_GT(std::log10(rates.x.high) - std::log10(8760.0), 0.15);
  EXPECT_EQ(Labels(PlotTicks(rates.x, 12)),
            (std::vector<std::string>{"1", "10", "100", "1000", "10000"}));
}

}  // namespace
}  // namespace vertora
