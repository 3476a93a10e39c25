/*
 * Writes, for each figure the cash-flow worksheets showed, a text line with its formula, the
 * numbers put into it and the shown result, or the reason the field is empty. Explained retraces
 * the press on the worksheet's first section; if the press gave no figures it returns only that
 * reason, otherwise the worksheet's own line builder parses the inputs again and recomputes
 * through the same library functions the worksheet used. That way the roots, NPVs and payback
 * figures match what was shown. Lines are built in UTF-8 and converted to UTF-16 once at the end.
 */
#include "finance/cash_flows_explain.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "finance/amount_list.h"
#include "finance/cash_flows.h"
#include "finance/dated_flows.h"
#include "finance/financial_forms.h"
#include "finance/worksheet_explain.h"
#include "forms/formula_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// Where the worksheet writes the IRR and every IRR, and what it calls them.
struct RootFields {
  // The result name for the nearest root; `all` is the one for the list of every root.
  std::string_view closest;
  std::string_view all;
  std::string_view what;  // "IRR"
  std::string_view npv;   // "NPV"
};

// Four decimals without a signed zero, so that roots whose shown texts match can be skipped below.
std::string ShownPercent4(double percent) {
  return Utf16ToUtf8(FormatResultWithoutNegativeZero(ResultFormat::FourDecimals, percent));
}

// The NPV at each rate the worksheet lists (its roots, once per text it shows),
// the nearest to the discount rate, and the list; or why there is none.
template <class SumAt, class ValueAt>
std::string RootLines(const RetracedPress& press, const RootFields& fields, const RateRoots& roots,
                      double ratePercent, SumAt sumAt, ValueAt valueAt) {
  // One line per distinct shown root, each giving the present value there, written out and summed,
  // which shows how close to zero it comes at that rounding.
  std::string lines;
  std::string previous;
  for (double root : roots.ratesPercent) {
    const std::string text = ShownPercent4(root);
    // Roots come ascending, so only a repeat of the previous text needs skipping, as the worksheet
    // does for its list.
    if (text == previous) continue;
    previous = text;
    lines += std::string(fields.npv) + " at " + std::string(fields.what) + " " + text +
             " % = " + sumAt(root) + " = " + ShownMoney(valueAt(root)) + "\n";
  }
  // The same reason, looked up by the measure's name, serves both result lines when the worksheet
  // left them empty.
  const std::string why = press.messageWith(std::string(fields.what));
  lines += ExplainedLine(
      press, fields.closest,
      "the " + std::string(fields.what) + " nearest the discount rate " + ShownNumber(ratePercent),
      "", why);
  lines += ExplainedLine(press, fields.all,
                         "every rate at which " + std::string(fields.npv) + " = 0", "", why);
  return lines;
}

// --- Periodic flows ---------------------------------------------------------------

// "base^t", nothing for t = 0.
std::string Power(std::string_view operation, double growth, std::size_t t) {
  // CF0 is written bare: t = 0 has no power.
  if (t == 0) return "";
  return std::string(operation) + ShownNumber(growth) + "^" + std::to_string(t);
}

// `first` = 1 drops CF0 for the profitability index, but the powers still follow t, so CF1 keeps
// its "/ g^1".
std::string DiscountedSum(std::span<const double> flows, double growth, std::size_t first = 0) {
  std::vector<SumTerm> terms;
  for (std::size_t t = first; t < flows.size(); ++t) {
    terms.push_back({flows[t], Power(" / ", growth, t)});
  }
  return SumText(terms);
}

// The flows of one sign carried to period N (`carried`) or discounted to now.
std::string PartSum(std::span<const double> flows, double growth, bool positive, bool carried,
                    double& value) {
  std::vector<SumTerm> terms;
  value = 0;
  const std::size_t last = flows.size() - 1;
  for (std::size_t t = 0; t < flows.size(); ++t) {
    // Zero flows belong to neither side and are left out of both sums.
    if (positive ? !(flows[t] > 0) : !(flows[t] < 0)) continue;
    // Carried flows get the power N − t: for −100, 50, 80 at 1.1 the positive side reads 50 ×
    // 1.1^1 + 80, with value 135.
    const std::size_t power = carried ? last - t : t;
    terms.push_back({flows[t], Power(carried ? " \u00d7 " : " / ", growth, power)});
    // The value is summed directly with pow, term by term, alongside its text.
    value += carried ? flows[t] * std::pow(growth, static_cast<double>(power))
                     : flows[t] / std::pow(growth, static_cast<double>(power));
  }
  return SumText(terms);
}

std::string PaybackLine(const RetracedPress& press, std::string_view result,
                        std::span<const double> flows, double growth) {
  // A growth of exactly 1 means the plain payback; any other means the discounted one.
  const bool discounted = growth != 1;
  const std::string formula =
      std::string("(t \u2212 1) + still missing / ") + (discounted ? "(CFt / (1 + r)^t)" : "CFt") +
      ", t the first period where the running sum of the " +
      (discounted ? "discounted flows" : "flows") + " turns from negative to \u2265 0";
  double running = 0;
  bool negative = false;
  for (std::size_t t = 0; t < flows.size(); ++t) {
    // Each flow is discounted by (1 + r)^t here, with no rescaling of the running sum.
    const double flow = flows[t] / std::pow(growth, static_cast<double>(t));
    const double before = running;
    running += flow;
    if (running < 0) {
      negative = true;
    } else if (negative) {
      // For −100, 60, 60 the sum is −40 at t = 1 and 20 at t = 2, so the working reads "(2 − 1) +
      // 40 / 60", which is 1.6667.
      const std::string tText = std::to_string(t);
      return ExplainedLine(
          press, result,
          formula + " (" + ShownNumber(before) + " at t = " + std::to_string(t - 1) + ", " +
              ShownNumber(running) + " at t = " + tText + ")",
          "(" + tText + " \u2212 1) + " + ShownNumber(-before) + " / " + Operand(flow));
    }
  }
  // No crossing: the line gives the shown value ("never" or 0) and why.
  return press.label(result) + " = " + formula + " = " + press.shown(result) + ": " +
         (negative ? "the running sum is still negative after the last flow"
                   : "the running sum is never negative") +
         "\n";
}

std::string CashFlowLines(const RetracedPress& press) {
  const std::vector<double> flows =
      std::get<std::vector<double>>(ParseAmountList(press.text("flows")));
  const double rate = press.number("rate");
  // No check on the rate here: the worksheet's guards already refused rates at or below −100 %.
  const double growth = 1 + rate / 100;
  // N, the index of the last flow.
  const std::size_t periods = flows.size() - 1;
  std::string lines = "1 + r = 1 + discount rate / 100 = 1 + " + Operand(rate) +
                      " / 100 = " + ShownNumber(growth) + "\n";
  lines += ExplainedLine(press, "npv", "\u03a3 CFt / (1 + r)^t", DiscountedSum(flows, growth));
  {
    std::vector<SumTerm> terms;
    for (std::size_t t = 0; t < flows.size(); ++t) {
      // The last flow gets power 0 and so stands bare.
      terms.push_back({flows[t], Power(" \u00d7 ", growth, periods - t)});
    }
    lines += ExplainedLine(press, "nfv",
                           "\u03a3 CFt \u00d7 (1 + r)^(N \u2212 t), N = " + std::to_string(periods),
                           SumText(terms));
  }
  // Each listed root is shown with its discounted sum and the NPV the library computes there.
  lines += RootLines(
      press, {"irr", "irr_all", "IRR", "NPV"}, InternalRatesOfReturn(flows), rate,
      [&](double root) { return DiscountedSum(flows, 1 + root / 100); },
      [&](double root) { return NetPresentValue(flows, root); });

  // Empty optional rates are NaN and fall back to the discount rate, as in CashFlowMeasures.
  const auto rateOr = [&](std::string_view input) {
    const double typed = press.number(input);
    return std::isnan(typed) ? rate : typed;
  };
  const double finance = rateOr("finance_rate");
  const double reinvest = rateOr("reinvest_rate");
  double future = 0;
  double present = 0;
  const std::string futureSum = PartSum(flows, 1 + reinvest / 100, true, true, future);
  const std::string presentSum = PartSum(flows, 1 + finance / 100, false, false, present);
  // The FV and PV working lines appear only when the worksheet showed a MIRR.
  const bool mirrShown = press.showsFigure("mirr");
  if (mirrShown) {
    lines += "FV of the positive flows at the reinvestment rate " + ShownNumber(reinvest) +
             " % = " + futureSum + " = " + ShownNumber(future) + "\n";
    lines += "PV of the negative flows at the finance rate " + ShownNumber(finance) +
             " % = " + presentSum + " = " + ShownNumber(present) + "\n";
  }
  // With no MIRR shown the working is empty and the worksheet's message is the reason.
  lines += ExplainedLine(
      press, "mirr",
      "((FV of the positive flows / \u2212PV of the negative flows)^(1 / N) \u2212 1) \u00d7 100",
      mirrShown ? "((" + ShownNumber(future) + " / " + ShownNumber(-present) + ")^(1 / " +
                      std::to_string(periods) + ") \u2212 1) \u00d7 100"
                : "",
      press.messageWith("MIRR needs"));
  lines += PaybackLine(press, "pb", flows, 1);
  lines += PaybackLine(press, "dpb", flows, growth);
  // The profitability index exists only for CF0 < 0, the condition under which ProfitabilityIndex
  // returns a number.
  const bool costNow = flows.front() < 0;
  lines += ExplainedLine(
      press, "pi", "(\u03a3 CFt / (1 + r)^t for t \u2265 1) / \u2212CF0",
      costNow ? "(" + DiscountedSum(flows, growth, 1) + ") / " + ShownNumber(-flows.front()) : "",
      "CF0 is not below 0: there is no cost to divide by");
  return lines;
}

// --- Dated flows ------------------------------------------------------------------

std::string DatedLines(const RetracedPress& press) {
  const std::vector<DatedFlow> flows =
      std::get<std::vector<DatedFlow>>(ParseDatedFlows(press.text("flows")));
  const double rate = press.number("rate");
  // Strict < keeps the first of several flows on the earliest date.
  std::size_t earliest = 0;
  for (std::size_t k = 0; k < flows.size(); ++k) {
    if (flows[k].date < flows[earliest].date) earliest = k;
  }
  std::vector<long> days;
  for (const DatedFlow& flow : flows) {
    // Days count from the earliest date, so that flow has 0 days and is shown undiscounted.
    days.push_back(DayNumber(flow.date) - DayNumber(flows[earliest].date));
  }
  // Each dated flow appears as amount / (1 + r)^(days / 365) at the given percent.
  const auto sumAt = [&](double percent) {
    const std::string growth = ShownNumber(1 + percent / 100);
    std::vector<SumTerm> terms;
    for (std::size_t k = 0; k < flows.size(); ++k) {
      terms.push_back({flows[k].amount,
                       days[k] == 0 ? std::string()
                                    : " / " + growth + "^(" + std::to_string(days[k]) + " / 365)"});
    }
    return SumText(terms);
  };
  std::string lines = "days: from the earliest flow, " + FormatIsoDate(flows[earliest].date) +
                      ", actual days; a year is 365 days\n";
  lines += "1 + r = 1 + annual discount rate / 100 = 1 + " + Operand(rate) +
           " / 100 = " + ShownNumber(1 + rate / 100) + "\n";
  lines += ExplainedLine(press, "xnpv", "\u03a3 amount / (1 + r)^(days / 365)", sumAt(rate));
  // Same test as DatedMeasures: all flows on one date means no XIRR, and the worksheet's message
  // is given for both fields.
  if (DaySpan(flows) == 0) {
    const std::string why = press.messageWith("XIRR");
    lines += ExplainedLine(press, "xirr", "the XIRR nearest the discount rate", "", why);
    lines += ExplainedLine(press, "xirr_all", "every rate at which XNPV = 0", "", why);
  } else {
    lines += RootLines(press, {"xirr", "xirr_all", "XIRR", "XNPV"}, DatedInternalRates(flows), rate,
                       sumAt, [&](double root) { return DatedNetPresentValue(flows, root); });
  }
  // Only the dates are compared, so the last line is written from the earliest and latest of them.
  const auto [first, last] =
      std::minmax_element(flows.begin(), flows.end(),
                          [](const DatedFlow& x, const DatedFlow& y) { return x.date < y.date; });
  lines += ExplainedLine(press, "days", "latest date \u2212 earliest date",
                         FormatIsoDate(last->date) + " \u2212 " + FormatIsoDate(first->date));
  return lines;
}

std::u16string Explained(std::string_view className, const DialogHost& host,
                         const FieldMemory& memory, std::string (*lines)(const RetracedPress&)) {
  // The worksheet is looked up among the chart-keyed forms, so its sections and fields are those
  // the dialog used.
  const FormSpec& form = WorksheetNamed(CashFlowForms(), className);
  const RetracedPress press(form, form.sections.front(), host, memory);
  // A press that gave no figures is explained by its reason alone, without calling the line
  // builder.
  if (!press.why().empty()) return U16("No figures: " + press.why() + "\n");
  return U16(lines(press));
}

}  // namespace

std::u16string ExplainCashFlows(const DialogHost& host, const FieldMemory& memory) {
  // Explains the periodic worksheet with CashFlowLines.
  return Explained("CASH_FLOWS", host, memory, CashFlowLines);
}

std::u16string ExplainDatedCashFlows(const DialogHost& host, const FieldMemory& memory) {
  // Explains the dated worksheet with DatedLines.
  return Explained("DATED_CASH_FLOWS", host, memory, DatedLines);
}

}  // namespace vertora
