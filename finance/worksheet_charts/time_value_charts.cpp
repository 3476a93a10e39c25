// The pictures of the time-value worksheets: the TVM problem's balance
// period by period, and the effective rate of a nominal rate against how
// often it compounds.
#include <cmath>

#include "finance/financial_forms.h"
#include "finance/worksheet_charts/chart_parts.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using charts::Shown;
constexpr auto Money = ResultFormat::TwoDecimals;
constexpr auto Four = ResultFormat::FourDecimals;

// --- Time value of money ------------------------------------------------------------

// The chart is made like the Solve FV key: the same inputs, its figure at the end.
enum { kN, kI, kPv, kPmt, kPerYear, kCompounding, kTiming };

ChartOutcome BalancePicture(const TvmTerms& terms, double fv) {
  // Written as !(n >= 0) so that a NaN N is rejected along with a negative one.
  if (!(terms.n >= 0)) {
    return std::u16string(u"The chart needs a number of payments (N) of zero or more !!!");
  }
  if (terms.n > kMaxChartPeriods) {
    return u"The chart shows at most " + U16(std::to_string(kMaxChartPeriods)) +
           u" payments (N) !!!";
  }
  // The worksheet's yearly rate, converted to one payment period using payments and compoundings
  // per year.
  const double rate = PeriodicRate(terms.i, terms.paymentsPerYear, terms.compoundingPerYear);
  const bool begin = terms.timing == PaymentTiming::Begin;
  // Only whole periods get their own rows; N = 12.5 gives 12 rows plus a final row at 12.5.
  const auto whole = static_cast<int>(std::floor(terms.n));

  Schedule schedule{.title = "Time value of money: balance",
                    .inputs = {{"N", Shown(Four, terms.n)},
                               {"I/Y", Shown(Four, terms.i)},
                               {"PV", Shown(Money, terms.pv)},
                               {"PMT", Shown(Money, terms.pmt)},
                               {"FV", Shown(Money, fv)},
                               {"P/Y", Shown(ResultFormat::Text, terms.paymentsPerYear)},
                               {"C/Y", Shown(ResultFormat::Text, terms.compoundingPerYear)},
                               {"Payments at", begin ? "begin" : "end"}}};
  if (whole != terms.n) {
    schedule.note = "N is not a whole number: the table shows the " + std::to_string(whole) +
                    " whole periods, and the last row the balance after N, which is -FV.";
  }
  schedule.columns = {{"period", "Period", ScheduleColumn::Kind::Count},
                      charts::Figures("payment", "Payment"),
                      charts::Figures("interest", "Interest"),
                      charts::Figures("principal", "Principal"),
                      charts::Figures("balance", "Balance")};
  ChartPlot plot{
      .title = "Balance", .x = {.title = "Period", .wholeNumbers = true}, .y = {"Balance"}};
  PlotSeries line{.name = "Balance"};
  line.points.push_back({0, terms.pv});
  schedule.rows.push_back({"0", "", "", "", Shown(Money, terms.pv)});
  double balance = terms.pv;
  for (int k = 1; k <= whole; ++k) {
    // When payments come at the beginning, each payment earns interest in its own period. With a
    // balance of 1000, a PMT of -100 and a rate of 0.01, interest is 9 at the beginning and 10 at
    // the end, so next is 909 or 910.
    const double interest = (balance + (begin ? terms.pmt : 0)) * rate;
    const double next = balance + terms.pmt + interest;
    // The last whole period ends where the worksheet's FV says, when N is whole.
    const double shown = k == whole && whole == terms.n ? -fv : next;
    schedule.rows.push_back({std::to_string(k), Shown(Money, terms.pmt), Shown(Money, interest),
                             Shown(Money, balance - shown), Shown(Money, shown)});
    line.points.push_back({static_cast<double>(k), shown});
    balance = next;
  }
  if (whole != terms.n) {
    // For a fractional N, a final row at N itself shows -FV; no payment or interest is split out
    // for it.
    schedule.rows.push_back({Shown(Four, terms.n), "", "", "", Shown(Money, -fv)});
    line.points.push_back({terms.n, -fv});
  }
  plot.markers = {
      {{0, terms.pv}, "PV " + Shown(Money, terms.pv)},
      {{terms.n, -fv}, "After N: " + Shown(Money, -fv) + " (FV " + Shown(Money, fv) + ")"}};
  plot.series = {std::move(line)};
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  return schedule;
}

void BalanceKey(const SectionInput& in, SectionOutput& out) {
  // OwnFigure runs the worksheet's Solve FV key on the same inputs. An empty result means the key
  // failed, and its message has already gone out.
  const std::optional<double> fv =
      charts::OwnFigure(charts::Worksheet(TimeValueForms(), "TVM"), "solve_fv", in, out);
  if (!fv) return;  // the key's own message says why
  const double perYear = in.numbers[kPerYear];
  // A blank C/Y, read as NaN, falls back to P/Y, so compounding then matches the payments.
  const double compounding =
      std::isnan(in.numbers[kCompounding]) ? perYear : in.numbers[kCompounding];
  const TvmTerms terms{in.numbers[kN],
                       in.numbers[kI],
                       in.numbers[kPv],
                       in.numbers[kPmt],
                       0,
                       perYear,
                       compounding,
                       in.numbers[kTiming] == 1 ? PaymentTiming::Begin : PaymentTiming::End};
  charts::Deliver(TvmBalanceChart(terms, *fv), out);
}

// --- Interest rate conversion -------------------------------------------------------

constexpr int kMostPeriodsDrawn = 365;
// A typed count past this (8760 hourly) would squeeze the 365 drawn into a
// quarter of a linear axis: the axis turns logarithmic.
constexpr double kLogarithmicAbove = 4.0 * kMostPeriodsDrawn;

double Effective(double nominal, double perYear) {
  if (perYear == 0) return 100 * std::expm1(nominal / 100);
  // A rate per period of -100 % or below has no logarithm, so the result is NaN and the drawn line
  // leaves that point out.
  if (nominal / (100 * perYear) <= -1) return NAN;
  return 100 * std::expm1(perYear * std::log1p(nominal / (100 * perYear)));
}

std::string PeriodsText(double perYear) {
  return perYear == 0 ? "continuous" : Shown(ResultFormat::Text, perYear);
}

ChartOutcome EffectivePicture(double nominal, double typedPerYear, double effective) {
  Schedule schedule{.title = "Effective rate by compounding",
                    .inputs = {{"Nominal annual rate %", Shown(Four, nominal)},
                               {"Compounding periods per year", PeriodsText(typedPerYear)},
                               {"Effective annual rate %", Shown(Four, effective)}}};
  schedule.columns = {charts::Words("periods", "Periods a year"),
                      charts::Figures("effective", "Effective rate %"),
                      charts::Words("point", "Point")};
  ChartPlot plot{.title = "Effective rate by compounding",
                 .x = {.title = "Compounding periods a year",
                       .wholeNumbers = true,
                       .logarithmic = typedPerYear > kLogarithmicAbove},
                 .y = {"Effective annual rate %"}};
  PlotSeries line{.name = "Effective rate"};
  const auto row = [&](double perYear, double value, bool typed) {
    schedule.rows.push_back({PeriodsText(perYear), Shown(Four, value), typed ? "Typed" : ""});
  };
  for (int m = 1; m <= kMostPeriodsDrawn; ++m) {
    // The typed count's row uses the key's own effective figure instead of recomputing it, so the
    // table matches the worksheet.
    const bool typed = m == typedPerYear;
    const double value = typed ? effective : Effective(nominal, m);
    row(m, value, typed);
    if (std::isfinite(value)) line.points.push_back({static_cast<double>(m), value});
  }
  // A typed count above 365 gets an extra row and point after the 365 drawn ones. That point
  // widens the axis, which turns logarithmic once the count passes kLogarithmicAbove.
  if (typedPerYear > kMostPeriodsDrawn) {
    row(typedPerYear, effective, true);
    line.points.push_back({typedPerYear, effective});
  }
  // The continuous case is always the last table row, labelled "continuous". When the typed count
  // was 0, it carries the key's own figure.
  const double continuous = typedPerYear == 0 ? effective : Effective(nominal, 0);
  row(0, continuous, typedPerYear == 0);
  const double right = std::max<double>(kMostPeriodsDrawn, typedPerYear);
  // The continuous rate is drawn as a flat guide line from 1 to the right edge, because no number
  // of periods a year reaches it.
  PlotSeries limit{.name = "Continuous " + Shown(Four, continuous) + " %",
                   .points = {{1, continuous}, {right, continuous}},
                   .guide = true};
  // A typed 0, meaning continuous, has no place on the periods axis, so its marker sits at the
  // right end of the guide line.
  const double markedAt = typedPerYear == 0 ? right : typedPerYear;
  plot.markers = {{{markedAt, effective},
                   PeriodsText(typedPerYear) + (typedPerYear == 1 ? " period" : "") +
                       (typedPerYear > 1 ? " periods" : "") + ": " + Shown(Four, effective) +
                       " %"}};
  plot.series = {std::move(line), std::move(limit)};
  FitPlotAxes(plot);
  schedule.chart.plots = {std::move(plot)};
  return schedule;
}

void EffectiveKey(const SectionInput& in, SectionOutput& out) {
  const std::optional<double> effective =
      charts::OwnFigure(charts::Worksheet(TimeValueForms(), "ICONV"), "solve_effective", in, out);
  if (!effective) return;
  charts::Deliver(EffectiveRateChart(in.numbers[0], in.numbers[1], *effective), out);
}

}  // namespace

ChartOutcome TvmBalanceChart(const TvmTerms& terms, double fv) {
  return BalancePicture(terms, fv);
}

ChartOutcome EffectiveRateChart(double nominalPercent, double periodsPerYear,
                                double effectivePercent) {
  return EffectivePicture(nominalPercent, periodsPerYear, effectivePercent);
}

ChartKey TvmChartKey() {
  return {.button = 16, .like = "solve_fv", .compute = BalanceKey};
}

ChartKey InterestConversionChartKey() {
  return {.button = 23, .like = "solve_effective", .compute = EffectiveKey};
}

}  // namespace vertora
