// The pictures of the solve-key worksheets: the break-even chart, the growth
// path of a percent change and the profit margin's stacked bar. Their marked
// figures come from the worksheets' own keys (SolveField), exactly.
#include <algorithm>
#include <cmath>

#include "finance/financial_forms.h"
#include "finance/solve_keys.h"
#include "finance/worksheet_charts/chart_parts.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using charts::Shown;
constexpr auto Four = ResultFormat::FourDecimals;
// These are decimal counts for showing exact numbers. The ResultFormat constant Four is for
// showing doubles.
constexpr int kMoneyDecimals = 2;
constexpr int kFourDecimals = 4;

// A worksheet's field table and its fields' places in it, by name.
struct KeyTable {
  std::span<const KeyField> fields;
  // This is a linear search by name. An unknown name aborts the program instead of yielding an
  // out-of-range index.
  std::size_t operator[](std::string_view name) const {
    const auto field = std::ranges::find(fields, name, &KeyField::name);
    if (field == fields.end()) std::abort();  // a name of this program's own
    return static_cast<std::size_t>(field - fields.begin());
  }
};

// The exact values of the Chart key's inputs, placed in the table's order.
std::vector<ExactValue> TableValues(const KeyTable& table, const Section& chart,
                                    const SectionInput& in) {
  // Fields that the Chart section has no input for stay default-constructed. Callers dereference
  // only the fields they know are inputs.
  std::vector<ExactValue> all(table.fields.size());
  for (std::size_t k = 0; k < chart.inputs.size(); ++k) {
    // Input k of the section supplies both in.texts[k] and in.numbers[k]. Matching by name puts
    // each one at its field's place in the table, whatever order the section lists its inputs in.
    all[table[chart.inputs[k].name]] = ExactOfField(in.texts[k], in.numbers[k]);
  }
  return all;
}

const Section& ChartSectionOf(std::string_view className) {
  return charts::WorksheetSection(SolveKeyForms(), className, kChartKeyName);
}

// --- Break-even ---------------------------------------------------------------------

// Rows at round quantities across the chart, besides the marked ones.
constexpr int kBreakEvenSteps = 10;

struct QuantityRow {
  ExactNumber quantity;
  std::string point;
};

// The worksheet's own quantity field is solved with profit fixed at zero, so the break-even point
// marked here is exactly the worksheet's figure.
ChartOutcome BreakEvenPicture(const ExactNumber& fixed, const ExactNumber& variable,
                              const ExactNumber& price, const ExactValue& quantity) {
  const KeyTable table{SolveKeyFields("BREAK_EVEN")};
  std::vector<ExactValue> values(table.fields.size());
  values[table["fixed_cost"]] = fixed;
  values[table["variable_cost"]] = variable;
  values[table["price"]] = price;
  values[table["profit"]] = ExactNumber(0);
  const KeySolution breakEven = SolveField(table.fields, table["quantity"], values);

  std::vector<QuantityRow> rows;
  ExactNumber farthest = 0;
  // If the solve reports a problem, there is no break-even row. The problem text becomes the
  // schedule's note, and only a typed quantity, if there is one, is marked.
  if (breakEven.problem.empty()) {
    rows.push_back({breakEven.value, "Break-even"});
    // The chart reaches twice the break-even and 5/4 of the typed quantity. With a break-even of
    // 400 and 600 typed, farthest is max(800, 750) = 800.
    farthest = 2 * breakEven.value;
  }
  if (quantity) {
    rows.push_back({*quantity, "Quantity typed"});
    farthest = std::max(farthest, ExactNumber(*quantity * 5 / 4));
  }
  const PlotAxis across =
      RoundedAxis({}, 0, std::max(NearestDouble(farthest), 1.0), kBreakEvenSteps);
  const std::size_t marked = rows.size();
  // The step is taken from the rounded axis end, read back exactly, so round quantities carry no
  // binary error. A high end of 1000 gives rows at 0, 100, up to 1000.
  const ExactNumber step = ExactOfShortestDecimal(across.high) / kBreakEvenSteps;
  for (int k = 0; k <= kBreakEvenSteps; ++k) {
    const ExactNumber at = step * k;
    const bool taken = std::any_of(rows.begin(), rows.begin() + marked, [&](const auto& row) {
      // A round quantity that shows the same as a marked one at four decimals is dropped in favour
      // of the marked row.
      return Shown(row.quantity, kFourDecimals) == Shown(at, kFourDecimals);
    });
    if (!taken) rows.push_back({at, ""});
  }
  // Rows are sorted by exact quantity. The sort is stable, so a break-even equal to the typed
  // quantity stays first.
  std::ranges::stable_sort(rows, {}, &QuantityRow::quantity);

  Schedule schedule{.title = "Break-even chart",
                    .inputs = {{"Fixed costs", Shown(fixed, kMoneyDecimals)},
                               {"Variable cost per unit", Shown(variable, kMoneyDecimals)},
                               {"Price per unit", Shown(price, kMoneyDecimals)}}};
  if (quantity) schedule.inputs.push_back({"Quantity", Shown(*quantity, kFourDecimals)});
  if (!breakEven.problem.empty()) schedule.note = Utf16ToUtf8(breakEven.problem);
  schedule.columns = {
      charts::Figures("quantity", "Quantity"),     charts::Figures("revenue", "Revenue"),
      charts::Figures("total_cost", "Total cost"), charts::Figures("fixed_cost", "Fixed costs"),
      charts::Figures("profit", "Profit"),         charts::Words("point", "Point")};
  ChartPlot plot{.title = "Break-even chart", .x = {"Quantity"}, .y = {"Amount"}};
  PlotSeries revenue{.name = "Revenue"}, total{.name = "Total cost"},
      fixedLine{.name = "Fixed costs"};
  for (const QuantityRow& row : rows) {
    // Every figure is computed exactly. Values are rounded only when shown in the table or
    // converted to doubles for plotting.
    const ExactNumber income = row.quantity * price;
    const ExactNumber cost = fixed + row.quantity * variable;
    const ExactNumber profit = income - cost;
    schedule.rows.push_back({Shown(row.quantity, kFourDecimals), Shown(income, kMoneyDecimals),
                             Shown(cost, kMoneyDecimals), Shown(fixed, kMoneyDecimals),
                             Shown(profit, kMoneyDecimals), row.point});
    const double x = NearestDouble(row.quantity);
    revenue.points.push_back({x, NearestDouble(income)});
    total.points.push_back({x, NearestDouble(cost)});
    fixedLine.points.push_back({x, NearestDouble(fixed)});
    // Both kinds of marker sit on the revenue line; at break-even, revenue equals total cost.
    if (row.point == "Break-even") {
      plot.markers.push_back({{x, NearestDouble(income)},
                              "Break-even " + Shown(row.quantity, kFourDecimals) +
                                  " units: " + Shown(income, kMoneyDecimals)});
    } else if (!row.point.empty()) {
      // A typed quantity's label states a loss as a positive amount. A profit of -150.5 shows as
      // "loss 150.50".
      plot.markers.push_back({{x, NearestDouble(income)},
                              "Quantity " + Shown(row.quantity, kFourDecimals) +
                                  (profit < 0 ? ": loss " + Shown(-profit, kMoneyDecimals)
                                              : ": profit " + Shown(profit, kMoneyDecimals))});
    }
  }
  // This order sets the order of the series in the plot: fixed costs, then total cost, then
  // revenue.
  plot.series = {std::move(fixedLine), std::move(total), std::move(revenue)};
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  return schedule;
}

void BreakEvenKey(const SectionInput& in, SectionOutput& out) {
  const KeyTable table{SolveKeyFields("BREAK_EVEN")};
  const auto v = TableValues(table, ChartSectionOf("BREAK_EVEN"), in);
  // The three costs and the price are dereferenced as required inputs. The quantity goes through
  // as an ExactValue, so an empty one just leaves out the typed row.
  charts::Deliver(BreakEvenChart(*v[table["fixed_cost"]], *v[table["variable_cost"]],
                                 *v[table["price"]], v[table["quantity"]]),
                  out);
}

// --- Percent change -----------------------------------------------------------------

ChartOutcome GrowthPicture(const ExactNumber& old, const ExactNumber& pct,
                           const ExactNumber& periods) {
  const KeyTable table{SolveKeyFields("PERCENT_CHANGE")};
  std::vector<ExactValue> values(table.fields.size());
  values[table["old"]] = old;
  values[table["pct"]] = pct;
  values[table["periods"]] = periods;
  // The new value is the worksheet's own solution, exact. If the solve reports a problem, that
  // message is returned in place of a chart.
  const KeySolution last = SolveField(table.fields, table["new"], values);
  if (!last.problem.empty()) return std::u16string(last.problem);
  // The period limit is checked only after the solve succeeds, so a solve problem is reported
  // first.
  if (periods > kMaxChartPeriods) {
    return u"The chart shows at most " + U16(std::to_string(kMaxChartPeriods)) + u" periods !!!";
  }
  if (last.beyondRange) return std::u16string(u"New value is too large to show.");
  // growth is ln(1 + pct/100), so start·exp(k·growth) equals start·(1 + pct/100)^k. With pct 10
  // and k 2, the value is 1.21 times the start. At pct -100 the logarithm is -infinity, which is
  // why the loop writes 0 instead.
  const double growth = std::log1p(NearestDouble(pct) / 100);
  const double start = NearestDouble(old);

  Schedule schedule{.title = "Growth path",
                    .inputs = {{"Old value", Shown(old, kMoneyDecimals)},
                               {"Change per period %", Shown(pct, kFourDecimals)},
                               {"Periods", Shown(periods, kFourDecimals)}}};
  schedule.columns = {charts::Figures("period", "Period"), charts::Figures("value", "Value")};
  ChartPlot plot{
      .title = "Growth path", .x = {.title = "Period", .wholeNumbers = true}, .y = {"Value"}};
  PlotSeries path{.name = "Value"};
  // Each table row and its curve point are added together, so the markers can read the first and
  // last of both.
  const auto row = [&](double period, std::string shown, double value) {
    schedule.rows.push_back({Shown(Four, period), std::move(shown)});
    path.points.push_back({period, value});
  };
  row(0, Shown(old, kMoneyDecimals), start);
  // Between the ends: the value compounded in doubles, to the cent it holds.
  for (double k = 1; k < NearestDouble(periods); ++k) {
    const double value = pct == -100 ? 0.0 : start * std::exp(k * growth);
    row(k, Shown(ResultFormat::TwoDecimals, value), value);
  }
  // When periods is zero or less, only the starting row exists. The first and last rows are then
  // the same, and the end marker reads "Old = new".
  if (periods > 0)
    row(NearestDouble(periods), Shown(last.value, kMoneyDecimals), NearestDouble(last.value));
  plot.markers = {
      {path.points.front(), "Old " + schedule.rows.front()[1]},
      {path.points.back(), (periods > 0 ? "New " : "Old = new ") + schedule.rows.back()[1]}};
  plot.series = {std::move(path)};
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  return schedule;
}

void GrowthKey(const SectionInput& in, SectionOutput& out) {
  const KeyTable table{SolveKeyFields("PERCENT_CHANGE")};
  const auto v = TableValues(table, ChartSectionOf("PERCENT_CHANGE"), in);
  charts::Deliver(PercentChangeChart(*v[table["old"]], *v[table["pct"]], *v[table["periods"]]),
                  out);
}

// --- Profit margin ------------------------------------------------------------------

ChartOutcome MarginPicture(const ExactNumber& cost, const ExactNumber& price) {
  const KeyTable table{SolveKeyFields("PROFIT_MARGIN")};
  std::vector<ExactValue> values(table.fields.size());
  values[table["cost"]] = cost;
  values[table["price"]] = price;
  // The margin shown is the worksheet's own solution. Its problem, if any, ends the chart with
  // that message.
  const KeySolution margin = SolveField(table.fields, table["margin"], values);
  if (!margin.problem.empty()) return std::u16string(margin.problem);
  const ExactNumber gain = price - cost;
  const bool loss = gain < 0;

  Schedule schedule{.title = "Price: cost and margin",
                    .inputs = {{"Cost", Shown(cost, kMoneyDecimals)},
                               {"Price", Shown(price, kMoneyDecimals)},
                               {"Margin %", Shown(margin.value, kFourDecimals)}}};
  if (loss) schedule.note = "The cost is above the price: the margin is a loss.";
  schedule.columns = {charts::Words("part", "Part"), charts::Figures("amount", "Amount"),
                      charts::Figures("of_price", "% of price")};
  const auto share = [&](const ExactNumber& amount) {
    // Each part is shown as a percentage of price. With a cost of 60 and a price of 80, the rows
    // read 75, 25 and 100.
    return Shown(ExactNumber(100 * amount / price), kFourDecimals);
  };
  ChartPlot plot{.title = "Price: cost and margin", .x = {"Price"}, .y = {"Amount"}};
  // On a loss the stack is price plus loss, which totals the cost. Otherwise it is cost plus
  // margin, which totals the price. Either way the top of the stack is the larger of price and
  // cost.
  if (loss) {
    schedule.rows = {{"Price", Shown(price, kMoneyDecimals), share(price)},
                     {"Loss", Shown(-gain, kMoneyDecimals), share(-gain)},
                     {"Cost", Shown(cost, kMoneyDecimals), share(cost)}};
    plot.stack = {{"Price", NearestDouble(price)}, {"Loss", NearestDouble(-gain)}};
  } else {
    schedule.rows = {{"Cost", Shown(cost, kMoneyDecimals), share(cost)},
                     {"Margin", Shown(gain, kMoneyDecimals), share(gain)},
                     {"Price", Shown(price, kMoneyDecimals), share(price)}};
    plot.stack = {{"Cost", NearestDouble(cost)}, {"Margin", NearestDouble(gain)}};
  }
  // The label sits at the top of the stack, which is max(price, cost) in both cases.
  plot.markers = {{{0.5, NearestDouble(std::max(price, cost))},
                   "Margin " + Shown(margin.value, kFourDecimals) + " %"}};
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  return schedule;
}

void MarginKey(const SectionInput& in, SectionOutput& out) {
  const KeyTable table{SolveKeyFields("PROFIT_MARGIN")};
  const auto v = TableValues(table, ChartSectionOf("PROFIT_MARGIN"), in);
  charts::Deliver(ProfitMarginChart(*v[table["cost"]], *v[table["price"]]), out);
}

}  // namespace

ChartOutcome BreakEvenChart(const ExactNumber& fixed, const ExactNumber& variable,
                            const ExactNumber& price, const std::optional<ExactNumber>& quantity) {
  return BreakEvenPicture(fixed, variable, price, quantity);
}

ChartOutcome PercentChangeChart(const ExactNumber& old, const ExactNumber& pct,
                                const ExactNumber& periods) {
  return GrowthPicture(old, pct, periods);
}

ChartOutcome ProfitMarginChart(const ExactNumber& cost, const ExactNumber& price) {
  return MarginPicture(cost, price);
}

ChartKey BreakEvenChartKey() {
  // The quantity input is declared with a second member of true, unlike the other three;
  // BreakEvenKey passes it through without dereferencing.
  return {.button = 76,
          .like = {},
          .inputs = {{"fixed_cost"}, {"variable_cost"}, {"price"}, {"quantity", true}},
          .compute = BreakEvenKey};
}

ChartKey PercentChangeChartKey() {
  return {.button = 65, .like = "solve_new", .compute = GrowthKey};
}

ChartKey ProfitMarginChartKey() {
  return {.button = 55, .like = "solve_margin", .compute = MarginKey};
}

}  // namespace vertora
