// The statistics worksheet's picture: pairs as points with the fitted curve,
// single figures as a histogram.
#include <algorithm>
#include <cmath>

#include "finance/worksheet_charts/chart_parts.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using charts::Shown;
constexpr auto Four = ResultFormat::FourDecimals;

// Points along the fitted curve: smooth at any width a screen has.
constexpr int kCurveSteps = 200;

std::string Equation(RegressionModel model, const Regression& fit) {
  // Both coefficients are shown to four decimals in the legend's equation.
  const std::string a = Shown(Four, fit.a);
  const std::string b = Shown(Four, fit.b);
  switch (model) {
    case RegressionModel::Linear:
      return "y = " + a + " + " + b + "x";
    case RegressionModel::Logarithmic:
      return "y = " + a + " + " + b + " ln x";
    case RegressionModel::Exponential:
      return "y = " + a + " e^(" + b + "x)";
    case RegressionModel::Power:
      return "y = " + a + " x^" + b;
  }
  // The switch returns for every listed model, so this empty string is reached only for a value
  // outside the enum.
  return {};
}

ChartOutcome PairsChart(const DataSet& data, RegressionModel model, double xNew, double yNew) {
  const auto fitted = Fit(model, data.x, data.y);
  // A fitting problem is passed on as the chart's outcome in place of a chart.
  if (auto* problem = std::get_if<std::u16string>(&fitted)) return *problem;
  const Regression& fit = std::get<Regression>(fitted);
  // The model's enum value indexes the keyword table that names it.
  const std::string modelName = Utf16ToUtf8(kRegressionModelKeywords[static_cast<int>(model)]);

  Schedule schedule{.title = "Data and fitted curve",
                    .inputs = {{"Model", modelName},
                               {"Pairs", std::to_string(data.x.size())},
                               {"r²", std::isnan(fit.r) ? "NaN" : Shown(Four, fit.r * fit.r)}}};
  schedule.columns = {charts::Figures("x", "x"), charts::Figures("y", "y"),
                      charts::Figures("fitted_y", "Fitted y"), charts::Words("point", "Point")};
  ChartPlot plot{.title = "Data and fitted curve", .x = {"x"}, .y = {"y"}};
  PlotSeries points{.kind = PlotSeries::Kind::Scatter, .name = "Data"};
  points.points.reserve(data.x.size());
  schedule.rows.reserve(data.x.size() + 2);
  for (std::size_t k = 0; k < data.x.size(); ++k) {
    points.points.push_back({data.x[k], data.y[k]});
    // Every pair's row also shows the fitted y at its x, so each residual can be read straight
    // from the table.
    schedule.rows.push_back({Shown(Four, data.x[k]), Shown(Four, data.y[k]),
                             Shown(Four, PredictY(model, fit, data.x[k])), ""});
  }
  const auto [lowest, highest] = std::ranges::minmax(data.x);
  PlotSeries curve{.name = Equation(model, fit) + ", r² = " +
                           (std::isnan(fit.r) ? std::string("NaN") : Shown(Four, fit.r * fit.r))};
  // The curve is sampled at 201 evenly spaced x values from the least to the greatest data x.
  // Non-finite predictions are skipped, which leaves gaps instead of breaking the line.
  for (int k = 0; k <= kCurveSteps; ++k) {
    const double x = lowest + (highest - lowest) * k / kCurveSteps;
    const double y = PredictY(model, fit, x);
    if (std::isfinite(y)) curve.points.push_back({x, y});
  }
  plot.series = {std::move(points), std::move(curve)};
  // A prediction that comes out non-finite is dropped without a row. A marked row repeats y in the
  // fitted column, because the point lies on the curve.
  const auto mark = [&](double x, double y, const std::string& label) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    schedule.rows.push_back({Shown(Four, x), Shown(Four, y), Shown(Four, y), label});
    plot.markers.push_back({{x, y}, label + ": x " + Shown(Four, x) + ", y " + Shown(Four, y)});
  };
  // A NaN input means no prediction was asked for.
  if (!std::isnan(xNew)) mark(xNew, PredictY(model, fit, xNew), "Predicted y");
  if (!std::isnan(yNew)) mark(PredictX(model, fit, yNew), yNew, "Predicted x");
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  return schedule;
}

// Sturges' rule: ceil(log2 n) + 1 bins of equal width from the least figure
// to the greatest.
ChartOutcome HistogramChart(const DataSet& data) {
  const std::size_t n = data.x.size();
  const auto [lowest, highest] = std::ranges::minmax(data.x);
  // Sturges' rule needs a spread of values. For n = 10, log2 10 ≈ 3.32, rounded up to 4, plus 1
  // gives 5 bins. Equal figures get a single bin instead.
  const int bins = lowest == highest ? 1 : static_cast<int>(std::ceil(std::log2(n))) + 1;
  const double width = lowest == highest ? 1 : (highest - lowest) / bins;
  // For equal figures, the single bin is one unit wide and centred on the value: 7 gives a bin
  // from 6.5 to 7.5.
  const double first = lowest == highest ? lowest - 0.5 : lowest;
  std::vector<std::size_t> counts(static_cast<std::size_t>(bins), 0);
  for (double x : data.x) {
    // The greatest figure computes to index bins, and any rounding can land just outside, so the
    // index is clamped. With lowest 0, highest 10 and 5 bins, x = 10 gives 5, clamped to 4.
    const auto bin = static_cast<std::ptrdiff_t>(std::floor((x - first) / width));
    ++counts[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(bin, 0, bins - 1))];
  }
  const Summary summary = Summarize(data.x);
  // The mean comes from the exact sum divided by n, and is shown to four decimals.
  const std::string mean = Shown(summary.exactSum / summary.n, 4);

  Schedule schedule{.title = "Histogram",
                    .inputs = {{"Figures", std::to_string(n)},
                               {"Bins (Sturges)", std::to_string(bins)},
                               {"Mean", mean}}};
  schedule.columns = {charts::Figures("from", "From"),
                      charts::Figures("to", "To"),
                      {"count", "Count", ScheduleColumn::Kind::Count}};
  ChartPlot plot{.title = "Histogram", .x = {"x"}, .y = {.title = "Count", .wholeNumbers = true}};
  PlotSeries bars{.kind = PlotSeries::Kind::Bars, .name = "Count", .barWidth = width};
  for (int k = 0; k < bins; ++k) {
    const double from = first + width * k;
    // The last bin ends exactly at the greatest figure instead of at first + width·bins, which
    // could drift. In the single-bin case it ends at lowest + 0.5.
    const double to = k + 1 == bins ? std::max(highest, first + width) : first + width * (k + 1);
    const double count = static_cast<double>(counts[static_cast<std::size_t>(k)]);
    schedule.rows.push_back(
        {Shown(Four, from), Shown(Four, to), std::to_string(counts[static_cast<std::size_t>(k)])});
    // Each bar is centred between its bin edges and is as wide as a bin.
    bars.points.push_back({(from + to) / 2, count});
  }
  plot.series = {std::move(bars)};
  // The mean is marked on the x axis, at a count of zero.
  plot.markers = {{{NearestDouble(summary.exactSum / summary.n), 0}, "Mean " + mean}};
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  return schedule;
}

void StatisticsPicture(const SectionInput& in, SectionOutput& out) {
  const DataSet data = std::get<DataSet>(ParseDataList(in.texts[0]));
  // Number 1 carries the model as its enum value. Numbers 2 and 3 are the x and y to predict from,
  // with NaN meaning not given.
  const auto model = static_cast<RegressionModel>(static_cast<int>(in.numbers[1]));
  const double xNew = in.numbers[2], yNew = in.numbers[3];
  // Single figures cannot give predictions. A note says so, but the histogram is still delivered.
  if (!data.paired() && (!std::isnan(xNew) || !std::isnan(yNew))) {
    out.message(u"Predictions need x,y pairs: the data are single figures.", kNoteCaption);
  }
  charts::Deliver(StatisticsChart(data, model, xNew, yNew), out);
}

}  // namespace

ChartOutcome StatisticsChart(const DataSet& data, RegressionModel model, double xNew, double yNew) {
  return data.paired() ? PairsChart(data, model, xNew, yNew) : HistogramChart(data);
}

ChartKey StatisticsChartKey() {
  return {.button = 1682, .like = "ok", .compute = StatisticsPicture};
}

}  // namespace vertora
