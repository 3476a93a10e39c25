// The bond worksheet's picture: the clean price against the yield around the
// yield in the form, with the tangent its modified duration gives, so the
// convexity shows as the gap between the two.
#include <algorithm>
#include <cmath>

#include "finance/financial_forms.h"
#include "finance/worksheet_charts/chart_parts.h"

namespace vertora {
namespace {

using charts::Shown;
constexpr auto Four = ResultFormat::FourDecimals;
constexpr auto Five = ResultFormat::FiveDecimals;

// The yields drawn: the yield ± 3 percentage points in steps of 0.1.
constexpr double kYieldReach = 3;
constexpr int kYieldSteps = 60;

// The solve_price key's results, as bond_form writes them.
enum { kPrice = 0, kDirty = 2, kModified = 4 };

const Section& PriceKey() {
  return charts::WorksheetSection(BondForms(), "BOND", "solve_price");
}

struct BondPoint {
  double price = NAN;
  double dirty = NAN;
  double modified = NAN;
};

// The worksheet's own figures at a yield: the solve_price key run on the
// fields with the yield replaced.
BondPoint PointAt(const SectionInput& in, std::size_t yieldInput, double yieldPercent,
                  SectionOutput* messages) {
  std::vector<double> numbers(in.numbers.begin(), in.numbers.end());
  numbers[yieldInput] = yieldPercent;
  const SectionInput at{numbers, in.texts};
  SectionOutput scratch(PriceKey(), charts::Worksheet(BondForms(), "BOND").templateId);
  PriceKey().compute(at, scratch);
  if (messages) scratch.passMessagesTo(*messages);
  return {scratch.written(kPrice).value_or(NAN), scratch.written(kDirty).value_or(NAN),
          scratch.written(kModified).value_or(NAN)};
}

void PriceYieldKey(const SectionInput& in, SectionOutput& out) {
  const Section& key = PriceKey();
  const auto yieldInput = static_cast<std::size_t>(
      std::ranges::find(key.inputs, "yield", &Input::name) - key.inputs.begin());
  const double typed = in.numbers[yieldInput];
  const BondPoint now = PointAt(in, yieldInput, typed, &out);
  if (std::isnan(now.price)) return;                     // the key's own message says why
  const double slope = -now.modified * now.dirty / 100;  // clean price per percentage point

  Schedule schedule{.title = "Price and yield",
                    .inputs = {{"Yield %", Shown(Four, typed)},
                               {"Clean price", Shown(Five, now.price)},
                               {"Modified duration", Shown(Four, now.modified)}}};
  schedule.columns = {charts::Figures("yield", "Yield %"), charts::Figures("price", "Clean price"),
                      charts::Figures("tangent", "Duration estimate"),
                      charts::Words("point", "Point")};
  ChartPlot plot{.title = "Price and yield", .x = {"Yield %"}, .y = {"Clean price"}};
  PlotSeries curve{.name = "Clean price"};
  PlotSeries tangent{.name = "Modified duration " + Shown(Four, now.modified) + " (tangent)",
                     .guide = true};
  for (int k = 0; k <= kYieldSteps; ++k) {
    const double yieldPercent = typed - kYieldReach + 2 * kYieldReach * k / kYieldSteps;
    const bool current = k == kYieldSteps / 2;
    const BondPoint point = current ? now : PointAt(in, yieldInput, yieldPercent, nullptr);
    const double at = current ? typed : yieldPercent;
    const double estimate = now.price + slope * (at - typed);
    schedule.rows.push_back({Shown(Four, at), Shown(Five, point.price), Shown(Five, estimate),
                             current ? "Yield typed" : ""});
    if (std::isfinite(point.price)) curve.points.push_back({at, point.price});
    tangent.points.push_back({at, estimate});
  }
  plot.series = {std::move(curve), std::move(tangent)};
  plot.markers = {
      {{typed, now.price}, "Yield " + Shown(Four, typed) + " %: price " + Shown(Five, now.price)}};
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  out.show(std::move(schedule), ScheduleView::Chart);
}

}  // namespace

ChartKey BondChartKey() {
  return {.button = 33, .like = "solve_price", .compute = PriceYieldKey};
}

}  // namespace vertora
