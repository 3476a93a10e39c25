/*
 * Defines the periodic and the dated cash-flow worksheets as form specs: their inputs with parsing
 * rules, guards against rates at or below −100 %, result fields and a compute function for each.
 * Text inputs are checked by running the same list parser the compute function runs later, so a
 * list that reaches compute has already parsed once. Empty optional rates arrive as NaN and are
 * replaced there by the discount rate. CashFlowForms adds chart keys to the list once and keeps
 * the result for the program's lifetime.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "finance/amount_list.h"
#include "finance/cash_flows.h"
#include "finance/dated_flows.h"
#include "finance/financial_forms.h"
#include "finance/worksheet_charts/worksheet_charts.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;
// The value an empty finance or reinvestment rate takes: CashFlowMeasures reads NaN as "use the
// discount rate", and AtOrBelowMinus100 is false for it, so the guards let it through.
constexpr double kSameAsRate = std::numeric_limits<double>::quiet_NaN();

// A list that fails to parse is rejected with the parser's own message,
// which names the first bad entry.
template <class Parse>
std::optional<std::u16string> ListProblem(std::u16string_view text, Parse parse) {
  // The parser returns a variant; only its AmountListError alternative makes the text a problem,
  // and anything else means the text is accepted.
  auto parsed = parse(text);
  // The message is moved out because the parsed result is discarded right after.
  if (auto* error = std::get_if<AmountListError>(&parsed)) return std::move(error->message);
  return std::nullopt;
}

const TextRule kCashFlowList = {
    "cash flows: amounts separated by new lines, ; or spaces; A*k is k flows of A",
    [](std::u16string_view text) {
      return ListProblem(text, [](std::u16string_view t) { return ParseAmountList(t); });
    },
};

const TextRule kDatedFlowList = {
    "dated cash flows: one \"YYYY-MM-DD amount\" a line",
    [](std::u16string_view text) {
      return ListProblem(text, [](std::u16string_view t) { return ParseDatedFlows(t); });
    },
};

// Every root, ascending, in the result's four decimals; roots that read the same at four
// decimals are listed once.
std::vector<std::u16string> RootTexts(const RateRoots& roots) {
  // Duplicates are only ever adjacent because the roots come ascending, so comparing with the last
  // kept text is enough: 4.99996 and 5.00004 both read "5.0000" and give one entry.
  std::vector<std::u16string> texts;
  for (double rate : roots.ratesPercent) {
    std::u16string text = FormatResultWithoutNegativeZero(Percent4, rate);
    if (texts.empty() || texts.back() != text) texts.push_back(std::move(text));
  }
  return texts;
}

// Two texts {"5.0000", "10.0000"} give "5.0000; 10.0000"; an empty vector gives an empty string.
std::u16string Joined(const std::vector<std::u16string>& texts) {
  std::u16string list;
  for (const std::u16string& text : texts) {
    if (!list.empty()) list += u"; ";
    list += text;
  }
  return list;
}

// The root nearest the rate in `closest`, all of them in `all`, and a
// message where there is no root or more than one.
void ShowRoots(const RateRoots& roots, double ratePercent, std::u16string_view what,
               std::size_t closest, std::size_t all, SectionOutput& out) {
  using None = RateRoots::None;
  // One prefix serves both outcomes of a search that stopped early, with or without roots found.
  const std::u16string stopped = u"The search for every " + std::u16string(what) +
                                 u" reached its limit before it had settled every range of rates";
  // With nothing found and the search unfinished, only that message is given and neither result
  // field is set.
  if (roots.ratesPercent.empty() && !roots.complete) {
    return out.message(stopped + u": it found no rate that makes it zero.");
  }
  // An unfinished search that did find roots shows them, with a note that the list may be short.
  if (!roots.complete)
    out.message(stopped + u": there may be more rates than it shows.", kNoteCaption);
  // A finished search with no roots tells apart flows of one sign from flows that change sign and
  // still have no root.
  if (roots.ratesPercent.empty()) {
    out.message(roots.why == None::NoSignChange
                    ? u"The cash flows never change sign, so no rate makes their value zero: "
                      u"there is no " +
                          std::u16string(what) + u"."
                    : u"No rate makes the value of these cash flows zero: there is no " +
                          std::u16string(what) + u".");
    return;
  }
  // The closest root is set even when there are several, so the field always has one figure.
  out.set(closest, ClosestRoot(roots, ratePercent));
  const std::vector<std::u16string> texts = RootTexts(roots);
  out.setText(all, Joined(texts));
  // The note is decided on distinct shown texts, not raw roots, so roots that differ only beyond
  // four decimals do not count as several.
  if (texts.size() > 1) {
    out.message(u"The " + std::u16string(what) + u" is not unique: the value is zero at " +
                    Joined(texts) + u" %. Let the net present value or MIRR decide.",
                kNoteCaption);
  }
}

// nullopt, a running sum that stays negative, shows as "never" rather than a number.
std::u16string PaybackText(std::optional<double> periods) {
  return periods ? FormatResult(Periods4, *periods) : u"never";
}

// --- Periodic cash flows ----------------------------------------------------------

enum { kRate, kFlows, kFinanceRate, kReinvestRate };
// The order of both enums must match the order of the inputs and results in the CASH_FLOWS spec:
// they index in.numbers, in.texts, the guards' Values and the output fields.
enum { kNpv, kNfv, kIrr, kIrrAll, kMirr, kPayback, kDiscountedPayback, kProfitabilityIndex };

void CashFlowMeasures(const SectionInput& in, SectionOutput& out) {
  // std::get throws if the text did not parse; kCashFlowList rejects such text as the field is
  // read.
  const std::vector<double> flows =
      std::get<std::vector<double>>(ParseAmountList(in.texts[kFlows]));
  const double rate = in.numbers[kRate];
  // A NaN here is an empty field, through whenEmpty = kSameAsRate, so finance and reinvestment
  // fall back to the discount rate.
  const double finance = std::isnan(in.numbers[kFinanceRate]) ? rate : in.numbers[kFinanceRate];
  const double reinvest = std::isnan(in.numbers[kReinvestRate]) ? rate : in.numbers[kReinvestRate];

  // Each measure is worked out only where it is wanted: the roots alone
  // cost more than all the others together.
  if (out.wants(kNpv)) out.set(kNpv, NetPresentValue(flows, rate));
  if (out.wants(kNfv)) out.set(kNfv, NetFutureValue(flows, rate));
  // Both root fields come from one root search.
  if (out.wants(kIrr) || out.wants(kIrrAll)) {
    ShowRoots(InternalRatesOfReturn(flows), rate, u"IRR", kIrr, kIrrAll, out);
  }
  if (out.wants(kMirr)) {
    const double mirr = ModifiedInternalRate(flows, finance, reinvest);
    // ModifiedInternalRate returns NaN rather than throwing, so NaN is turned into a message and
    // the field is left unset.
    if (std::isnan(mirr)) {
      out.message(u"MIRR needs both positive and negative cash flows.");
    } else {
      out.set(kMirr, mirr);
    }
  }
  if (out.wants(kPayback)) out.setText(kPayback, PaybackText(Payback(flows)));
  if (out.wants(kDiscountedPayback)) {
    out.setText(kDiscountedPayback, PaybackText(DiscountedPayback(flows, rate)));
  }
  if (out.wants(kProfitabilityIndex)) {
    out.set(kProfitabilityIndex, ProfitabilityIndex(flows, rate));
  }
}

bool AtOrBelowMinus100(double percent) {
  // An empty optional rate is NaN, and every comparison with NaN is false, so the guard passes it.
  return percent <= -100;  // NaN (an empty optional rate) is not
}

// --- Dated cash flows ----------------------------------------------------------------

enum { kDatedRate, kDatedFlows };
enum { kXnpv, kXirr, kXirrAll, kDays };

void DatedMeasures(const SectionInput& in, SectionOutput& out) {
  const std::vector<DatedFlow> flows =
      std::get<std::vector<DatedFlow>>(ParseDatedFlows(in.texts[kDatedFlows]));
  const double rate = in.numbers[kDatedRate];
  if (out.wants(kXnpv)) out.set(kXnpv, DatedNetPresentValue(flows, rate));
  if (out.wants(kXirr) || out.wants(kXirrAll)) {
    // With no days between flows the root search is skipped and a message is given instead.
    if (DaySpan(flows) == 0) {
      out.message(
          u"All the dated cash flows fall on one date, so no rate changes their value: "
          u"there is no XIRR.");
    } else {
      ShowRoots(DatedInternalRates(flows), rate, u"XIRR", kXirr, kXirrAll, out);
    }
  }
  // The day span is set on every press, whether or not it was asked for.
  out.set(kDays, static_cast<double>(DaySpan(flows)));
}

const std::vector<FormSpec>& Forms() {
  // Built once on first call; each guard lambda returns true when the press must be refused with
  // the message paired with it.
  static const std::vector<FormSpec> forms = {
      {"CASH_FLOWS",
       "3. Cash flows: NPV, IRR, MIRR, payback",
       373,
       {{.inputs = {{1561, "rate", S, u"Discount rate must be a real number !!!"},
                    {.id = 1562,
                     .name = "flows",
                     .rule = InputRule::Text,
                     .message = u"Cash flows must be a list of amounts !!!",
                     .textRule = &kCashFlowList},
                    {.id = 1563,
                     .name = "finance_rate",
                     .rule = S,
                     .message = u"Finance rate must be a real number !!!",
                     .whenEmpty = kSameAsRate},
                    {.id = 1564,
                     .name = "reinvest_rate",
                     .rule = S,
                     .message = u"Reinvestment rate must be a real number !!!",
                     .whenEmpty = kSameAsRate}},
         .guards = {{[](Values v) { return AtOrBelowMinus100(v[kRate]); },
                     u"Discount rate must be above -100 % !!!"},
                    {[](Values v) {
                       // Either optional rate fails the guard on its own; an empty one is NaN and
                       // passes.
                       return AtOrBelowMinus100(v[kFinanceRate]) ||
                              AtOrBelowMinus100(v[kReinvestRate]);
                     },
                     u"Finance and reinvestment rates must be above -100 % !!!"}},
         .results = {{1565, "npv", Money},
                     {1566, "nfv", Money},
                     {1567, "irr", Percent4},
                     {1568, "irr_all", Text},
                     {1569, "mirr", Percent4},
                     {1570, "pb", Text},
                     {1571, "dpb", Text},
                     {1572, "pi", Ratio4}},
         .compute = CashFlowMeasures}}},

      {"DATED_CASH_FLOWS",
       "4. Dated cash flows: XNPV, XIRR",
       374,
       {{.inputs = {{1581, "rate", S, u"Annual discount rate must be a real number !!!"},
                    {.id = 1582,
                     .name = "flows",
                     .rule = InputRule::Text,
                     .message = u"Dated cash flows must be a list of dates and amounts !!!",
                     .textRule = &kDatedFlowList}},
         .guards = {{[](Values v) { return AtOrBelowMinus100(v[kDatedRate]); },
                     u"Annual discount rate must be above -100 % !!!"}},
         .results = {{1583, "xnpv", Money},
                     {1584, "xirr", Percent4},
                     {1585, "xirr_all", Text},
                     {1586, "days", Text}},
         .compute = DatedMeasures}}},
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> CashFlowForms() {
  // WithChartKeys runs once over the static list, and the span stays valid because the vector is
  // static.
  static const std::vector<FormSpec> forms = WithChartKeys(Forms());
  return forms;
}

}  // namespace vertora
