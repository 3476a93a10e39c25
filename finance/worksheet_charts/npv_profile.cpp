// The NPV profile of the cash-flow worksheets: the value of the flows against
// the discount rate, crossing zero at every IRR the worksheet reports.
#include <algorithm>
#include <cmath>
#include <functional>

#include "finance/amount_list.h"
#include "finance/cash_flows.h"
#include "finance/financial_forms.h"
#include "finance/worksheet_charts/chart_parts.h"
#include "forms/calendar.h"

namespace vertora {
namespace {

using charts::Shown;
// Money shows values to two decimals and Four shows rates to four; the sample test below compares
// rates in the Four form.
constexpr auto Money = ResultFormat::TwoDecimals;
constexpr auto Four = ResultFormat::FourDecimals;

// Rates sampled between the marked ones: enough for a smooth curve.
constexpr int kProfileSteps = 100;

// One line of the profile table. Rows are sorted by rate before they are shown, and a row with a
// non-empty point also becomes a marker on the chart.
struct ProfileRow {
  double rate;
  double value;
  std::string point;  // "IRR", "Rate typed", or "" for a sample
};

// What differs between the periodic and the dated worksheet.
struct ProfileTerms {
  // Takes a rate in percent. A non-finite value still gets a table row but is left out of the
  // drawn curve.
  std::function<double(double)> valueAt;  // NPV or XNPV at a rate in %
  RateRoots roots;
  // When this is set, the roots are left out of both the span and the rows, and NoRootNote
  // explains why.
  bool rootsMeaningless = false;  // dated flows on one date: no rate changes their value
  double ratePercent;
  std::string rootName;   // "IRR", "XIRR"
  std::string valueName;  // "NPV", "XNPV"
  std::string rateTitle;  // "Discount rate %"
};

// The span of rates drawn: every root and the rate typed with room on both
// sides, never reaching -100 %.
std::pair<double, double> ProfileSpan(const std::vector<double>& marked) {
  // The vector always holds at least the typed rate, so minmax always has a value to work on.
  const auto [lowest, highest] = std::ranges::minmax(marked);
  // The margin is a quarter of the spread of the marked rates, but at least 5 points, so a single
  // marked rate still gets a span. For example, marks {8, 40} give a margin of 8; a lone mark of
  // 10 gives 5.
  const double margin = std::max((highest - lowest) / 4, 5.0);
  // The floor lies halfway from the lowest mark to -100 %. A lowest mark of 10 gives a floor of
  // -45, and -60 gives -80, so the span stays above -100 % whenever the marks do.
  const double floor = lowest - (lowest + 100) / 2;  // halfway to -100 %
  const double low = std::max(lowest - margin, floor);
  const double high = highest + margin;
  // The axis is rounded over the unrounded span. For a lone mark of 10, the span is 5 to 15 before
  // rounding.
  const PlotAxis round = RoundedAxis({}, low, high, 10);
  // The rounded low end is used only if it stays above -100 and does not cut off the computed low;
  // otherwise the computed low stands. The rounded high end is always used.
  return {round.low > -100 && round.low <= low ? round.low : low, round.high};
}

// The checks run in a fixed order. An unfinished search that found nothing must not be reported as
// proof that no root exists. The result is empty only when the search finished and found at least
// one root.
std::string NoRootNote(const ProfileTerms& terms) {
  const std::string& name = terms.rootName;
  if (terms.rootsMeaningless) {
    return "All the flows fall on one date, so no rate changes their value: there is no " + name +
           ".";
  }
  if (!terms.roots.complete && terms.roots.ratesPercent.empty()) {
    return "The search for every " + name +
           " reached its limit before it had settled every range of rates: it found none.";
  }
  if (terms.roots.ratesPercent.empty()) {
    // The reason given by the search decides the wording: flows with no sign change get their own
    // explanation.
    return terms.roots.why == RateRoots::None::NoSignChange
               ? "The cash flows never change sign, so no rate makes their value zero: there is "
                 "no " +
                     name + "."
               : "No rate makes the value of these cash flows zero: there is no " + name + ".";
  }
  if (!terms.roots.complete) {
    return "The search for every " + name +
           " reached its limit before it had settled every range of rates: there may be more.";
  }
  return {};
}

Schedule ProfileSchedule(const ProfileTerms& terms, ChartPlot flowsPlot,
                         std::vector<std::pair<std::string, std::string>> inputs) {
  // The marked rates set the span drawn: every root plus the typed rate, with the roots dropped
  // when they are meaningless.
  std::vector<double> marked = terms.roots.ratesPercent;
  if (terms.rootsMeaningless) marked.clear();
  marked.push_back(terms.ratePercent);
  const auto [low, high] = ProfileSpan(marked);

  std::vector<ProfileRow> rows;
  for (double root : terms.rootsMeaningless ? std::vector<double>{} : terms.roots.ratesPercent) {
    // A root's row carries the value 0.0 itself rather than a call to valueAt, so it reads exactly
    // zero in the table and sits on the axis in the chart.
    rows.push_back({root, 0.0, terms.rootName});
  }
  rows.push_back({terms.ratePercent, terms.valueAt(terms.ratePercent), "Rate typed"});
  // The marked rows come first, and only they are checked against the samples, so samples never
  // push each other out.
  const std::size_t markedRows = rows.size();
  for (int k = 0; k <= kProfileSteps; ++k) {
    // With k running from 0 to 100, this gives 101 evenly spaced rates including both ends. A span
    // of 0 to 20 gives steps of 0.2.
    const double rate = low + (high - low) * k / kProfileSteps;
    // A sample that would read as a marked rate is left to the marked row.
    const bool taken = std::any_of(rows.begin(), rows.begin() + markedRows, [&](const auto& row) {
      // Rates are compared as they would be displayed, so a sample at 10.00001 is not listed
      // beside a marked 10.0000.
      return Shown(Four, row.rate) == Shown(Four, rate);
    });
    if (!taken) rows.push_back({rate, terms.valueAt(rate), ""});
  }
  // The sort is stable, so when a root and the typed rate are equal, the root's row stays ahead of
  // the typed one.
  std::ranges::stable_sort(rows, {}, &ProfileRow::rate);

  Schedule schedule{.title = terms.valueName + " profile", .inputs = std::move(inputs)};
  schedule.note = NoRootNote(terms);
  schedule.columns = {charts::Figures("rate", terms.rateTitle),
                      charts::Figures("npv", terms.valueName), charts::Words("point", "Point")};
  ChartPlot profile{
      .title = terms.valueName + " profile", .x = {terms.rateTitle}, .y = {terms.valueName}};
  PlotSeries curve{.name = terms.valueName};
  // Every row goes into the table, non-finite values included. Only finite values are added to the
  // curve, and only marked rows add a marker.
  for (const ProfileRow& row : rows) {
    schedule.rows.push_back({Shown(Four, row.rate), Shown(Money, row.value), row.point});
    if (std::isfinite(row.value)) curve.points.push_back({row.rate, row.value});
    if (row.point.empty()) continue;
    // Roots are told apart from the typed rate by their point text. The typed rate's marker also
    // shows its value.
    const bool root = row.point == terms.rootName;
    profile.markers.push_back({{row.rate, row.value},
                               root ? terms.rootName + " " + Shown(Four, row.rate) + " %"
                                    : "Rate typed " + Shown(Four, row.rate) + " %: " +
                                          terms.valueName + " " + Shown(Money, row.value)});
  }
  profile.series.push_back(std::move(curve));
  // Both plots get their axes fitted here: the profile first, then the cash-flow bars passed in by
  // the caller.
  FitPlotAxes(profile);
  FitPlotAxes(flowsPlot);
  schedule.chart.plots = {std::move(profile), std::move(flowsPlot)};
  return schedule;
}

// The bar width is in units of the x axis: periods on the periodic chart, days on the dated one.
PlotSeries FlowBars(double width) {
  return {.kind = PlotSeries::Kind::Bars, .name = "Cash flow", .barWidth = width};
}

void PeriodicProfile(const SectionInput& in, SectionOutput& out) {
  // The flows come from text 1 and the typed rate from number 0. std::get throws if the parse gave
  // its other alternative.
  const auto flows = std::get<std::vector<double>>(ParseAmountList(in.texts[1]));
  charts::Deliver(NpvProfileChart(flows, in.numbers[0]), out);
}

void DatedProfile(const SectionInput& in, SectionOutput& out) {
  const auto flows = std::get<std::vector<DatedFlow>>(ParseDatedFlows(in.texts[1]));
  charts::Deliver(DatedNpvProfileChart(flows, in.numbers[0]), out);
}

}  // namespace

ChartOutcome NpvProfileChart(std::span<const double> flows, double ratePercent) {
  // The lambda captures the span, which is a view of the caller's flows, so they must live until
  // ProfileSchedule returns.
  const ProfileTerms terms{.valueAt = [flows](double rate) { return NetPresentValue(flows, rate); },
                           .roots = InternalRatesOfReturn(flows),
                           .ratePercent = ratePercent,
                           .rootName = "IRR",
                           .valueName = "NPV",
                           .rateTitle = "Discount rate %"};
  ChartPlot flowsPlot{
      .title = "Cash flows", .x = {.title = "Period", .wholeNumbers = true}, .y = {"Amount"}};
  PlotSeries bars = FlowBars(0.8);
  for (std::size_t t = 0; t < flows.size(); ++t) {
    // Bars sit at period numbers 0, 1, 2 and so on, matching the position of each flow in the
    // list.
    bars.points.push_back({static_cast<double>(t), flows[t]});
  }
  flowsPlot.series.push_back(std::move(bars));
  return ProfileSchedule(terms, std::move(flowsPlot),
                         {{"Discount rate %", Shown(Four, ratePercent)},
                          {"Cash flows", std::to_string(flows.size())}});
}

ChartOutcome DatedNpvProfileChart(std::span<const DatedFlow> flows, double ratePercent) {
  // A span of zero days means all the flows fall on one date. In that case the rate search is
  // skipped, the roots stay default-constructed, and rootsMeaningless is set.
  const long days = DaySpan(flows);
  const ProfileTerms terms{
      .valueAt = [flows](double rate) { return DatedNetPresentValue(flows, rate); },
      .roots = days == 0 ? RateRoots{} : DatedInternalRates(flows),
      .rootsMeaningless = days == 0,
      .ratePercent = ratePercent,
      .rootName = "XIRR",
      .valueName = "XNPV",
      .rateTitle = "Annual discount rate %"};
  ChartPlot flowsPlot{.title = "Cash flows", .x = {"Date", 0, 1, true}, .y = {"Amount"}};
  // Each bar is a hundredth of the day span wide, but at least one day; a span of 730 days gives
  // bars 7.3 days wide.
  PlotSeries bars = FlowBars(std::max(1.0, static_cast<double>(days) / 100));
  for (const DatedFlow& flow : flows) {
    // Each bar sits at the day number of its date, so the gaps between bars follow the gaps
    // between the dates.
    bars.points.push_back({static_cast<double>(DayNumber(flow.date)), flow.amount});
  }
  flowsPlot.series.push_back(std::move(bars));
  return ProfileSchedule(terms, std::move(flowsPlot),
                         {{"Annual discount rate %", Shown(Four, ratePercent)},
                          {"Cash flows", std::to_string(flows.size())}});
}

ChartKey CashFlowsChartKey() {
  return {.button = 1573, .like = "ok", .compute = PeriodicProfile};
}

ChartKey DatedCashFlowsChartKey() {
  return {.button = 1587, .like = "ok", .compute = DatedProfile};
}

}  // namespace vertora
