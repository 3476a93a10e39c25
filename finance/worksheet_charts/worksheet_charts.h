// The Chart key of the worksheets: a picture of the figures each worksheet
// shows, as a schedule whose table lists the points and whose plots
// (ScheduleChart::plots) draw them. Every marked point is the worksheet's
// own figure, from the same engines and the same solve as its keys.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "finance/bond.h"
#include "finance/dated_flows.h"
#include "finance/exact_decimal.h"
#include "finance/statistics.h"
#include "finance/tvm.h"
#include "forms/calculator_form.h"
#include "forms/chart_figures.h"

namespace vertora {

// --- The key ---------------------------------------------------------------------

// One input the Chart key reads, by its name in the worksheet: the rule and
// message are the worksheet's own. `optional`: an empty field passes as NaN
// (a figure the chart marks only when it is given).
struct ChartInput {
  std::string_view name;
  bool optional = false;
};

struct ChartKey {
  int button = 0;
  // The worksheet's section whose inputs and guards the key takes as they
  // are; or, when empty, the inputs named in `inputs`, each from the first
  // section that reads it.
  std::string_view like;
  std::vector<ChartInput> inputs = {};
  void (*compute)(const SectionInput&, SectionOutput&) = nullptr;
};

inline constexpr std::string_view kChartKeyName = "chart";

// The worksheet's sections and its Chart key after them. The key writes no
// result; it shows its schedule on the chart.
std::vector<Section> WithChartKey(std::vector<Section> sections, const ChartKey& key);

// A family of worksheets, each with its Chart key, when it has one, after
// its own sections (DATE has none; DEPRECIATION and LOAN_PLANNER show their
// schedules with their own keys).
std::vector<FormSpec> WithChartKeys(std::span<const FormSpec> family);

// The keys, one per worksheet.
ChartKey CashFlowsChartKey();
ChartKey DatedCashFlowsChartKey();
ChartKey StatisticsChartKey();
ChartKey BreakEvenChartKey();
ChartKey BondChartKey();
ChartKey TvmChartKey();
ChartKey PercentChangeChartKey();
ChartKey ProfitMarginChartKey();
ChartKey InterestConversionChartKey();

// --- The pictures ----------------------------------------------------------------
// Each returns the schedule, or the message a key of its worksheet gives.
using ChartOutcome = std::variant<Schedule, std::u16string>;

// NPV against the rate, over a span that holds every IRR and the rate typed;
// the IRRs and the rate typed are rows of their own, marked. The flows as bars
// over their periods in a second plot.
ChartOutcome NpvProfileChart(std::span<const double> flows, double ratePercent);
// The same over dated flows (XNPV, XIRR), the flows as bars over their dates.
ChartOutcome DatedNpvProfileChart(std::span<const DatedFlow> flows, double ratePercent);

// Pairs: every point and the model's curve over the data's x, the
// predictions marked. Single figures: a histogram in Sturges' number of
// bins, the mean marked.
ChartOutcome StatisticsChart(const DataSet& data, RegressionModel model, double xNew, double yNew);

// Revenue, total cost and fixed costs against the quantity, from 0 to twice
// the break-even quantity (and past the quantity typed, when given); the
// break-even point and the quantity typed marked. No break-even: the note
// gives the Solve quantity key's reason.
ChartOutcome BreakEvenChart(const ExactNumber& fixed, const ExactNumber& variable,
                            const ExactNumber& price, const std::optional<ExactNumber>& quantity);
// The value after each whole period from old to the new value the Solve new
// key finds, at most kMaxChartPeriods periods.
ChartOutcome PercentChangeChart(const ExactNumber& old, const ExactNumber& pct,
                                const ExactNumber& periods);
// The price as one stacked bar: cost and margin (price and loss when the
// cost is above the price).
ChartOutcome ProfitMarginChart(const ExactNumber& cost, const ExactNumber& price);

// The balance from PV through every payment to -FV (`fv` as the Solve FV key
// finds it, terms.fv unused); at most kMaxChartPeriods payments.
ChartOutcome TvmBalanceChart(const TvmTerms& terms, double fv);
// The effective annual rate at 1 to 365 compounding periods a year and
// continuous (0), the typed number (`periodsPerYear`, 0 for continuous)
// marked at `effectivePercent`, the Solve effective key's figure.
ChartOutcome EffectiveRateChart(double nominalPercent, double periodsPerYear,
                                double effectivePercent);

// The most rows a chart's table lists period by period.
inline constexpr int kMaxChartPeriods = 10000;

}  // namespace vertora
