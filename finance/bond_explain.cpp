/*
 * Builds the text that explains the bond worksheet's figures, one step per line. ExplainBond reads
 * the yield field to tell whether the last press solved the price or the yield, retraces that
 * press, and hands BondLines the yield and, for a yield solve, the price typed. BondLines
 * recomputes the coupon schedule and the price with the engine in bond.h and writes each step as
 * its formula followed by the sum with its numbers. With more than one coupon left it builds one
 * Flow per payment, and PresentValuesOf turns those flows into the sums behind the durations and
 * convexity. A failed check ends the text at that point with its message.
 */
#include "finance/bond_explain.h"

#include <cmath>
#include <optional>
#include <vector>

#include "finance/bond.h"
#include "finance/bond_form.h"
#include "finance/financial_forms.h"
#include "finance/worksheet_explain.h"
#include "forms/formula_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// The yield field's id, the same one the bond form gives the yield input and the yield result.
constexpr int kYieldField = 1624;

// The price to five decimals, without a negative zero, with a leading hyphen replaced by the minus
// sign U+2212 that the other lines use.
std::string ShownPrice5(double price) {
  std::string text =
      Utf16ToUtf8(FormatResultWithoutNegativeZero(ResultFormat::FiveDecimals, price));
  if (text.starts_with('-')) text.replace(0, 1, "\u2212");
  return text;
}

// The flows' times in coupon periods from settlement, k − 1 + DSC/E, and
// their discount factors.
struct Flow {
  // k − 1 + DSC/E coupon periods for the k-th payment; the DSC/E part is the same for every
  // payment.
  double time;
  std::string timeText;       // "(3 + 134 / 180)"
  std::string timeTextPlus1;  // "(4 + 134 / 180)"
  // (1 + r)^−time, computed in BondLines as exp(−time · log1p(r)) so that it matches the engine's
  // factor.
  double discount;
};

// The sums of the present values of the payments left, PV(t) = payment / (1 + r)^t.
struct PresentValues {
  // Each entry pairs a number with the text that follows it; SumText renders each list as one sum.
  std::vector<SumTerm> terms, weighted, squared;
  // Plain running sums with no scaling, unlike the sums that Discount keeps below a yield of 0.
  double sum = 0, timeWeighted = 0, convexity = 0;
};

PresentValues PresentValuesOf(const std::vector<Flow>& flows, double coupon, double redemption,
                              const std::string& growth) {
  PresentValues pv;
  for (std::size_t k = 0; k < flows.size(); ++k) {
    // The last flow pays the final coupon plus the redemption; with C = 2.5 and a redemption of
    // 100 its term shows 102.5.
    const double payment = k + 1 == flows.size() ? coupon + redemption : coupon;
    const double value = payment * flows[k].discount;
    const double time = flows[k].time;
    const std::string& timeText = flows[k].timeText;
    pv.terms.push_back({payment, " / " + growth + "^" + timeText});
    pv.weighted.push_back({value, " \u00d7 " + timeText});
    pv.squared.push_back({value, " \u00d7 " + timeText + " \u00d7 " + flows[k].timeTextPlus1});
    pv.sum += value;
    pv.timeWeighted += time * value;
    pv.convexity += time * (time + 1) * value;
  }
  return pv;
}

// `yieldPercent` is the yield typed (a price solve) or solved (a yield solve,
// `typedPrice` the price it was solved for).
std::string BondLines(const RetracedPress& press, double yieldPercent,
                      const std::u16string* typedPrice) {
  // Reads the same fields the solve computed from, so these terms are checked and figured exactly
  // as the solve did.
  const BondTerms terms = BondTermsOfPress(press.input());
  // With unusable terms the text is a single line naming the problem and shows no figures.
  if (const auto problem = BondTermsError(terms)) {
    return "No figures: " + Utf16ToUtf8(*problem) + "\n";
  }
  const CouponDates dates = CouponSchedule(terms);
  const double coupon = terms.couponPercent / terms.frequency;
  const std::string frequency = std::to_string(terms.frequency);
  // DSC/E as text, for example "134 / 180"; it is reused in every flow's time and in the
  // one-payment lines.
  const std::string shareOfPeriod =
      ShownNumber(dates.daysToNext) + " / " + ShownNumber(dates.periodDays);
  const std::string accruedSum = ShownNumber(coupon) + " \u00d7 " + ShownNumber(dates.daysAccrued) +
                                 " / " + ShownNumber(dates.periodDays);
  std::string lines =
      "C = annual coupon rate / coupons per year = " + ShownNumber(terms.couponPercent) + " / " +
      frequency + " = " + ShownNumber(coupon) + "\n";
  lines += "coupon period " + FormatIsoDate(dates.previous) + " to " + FormatIsoDate(dates.next) +
           " (" + DayCountBasisName(terms.basis) + "): E = " + ShownNumber(dates.periodDays) +
           " days, A = " + ShownNumber(dates.daysAccrued) +
           " days accrued, DSC = " + ShownNumber(dates.daysToNext) +
           " days to the next coupon; N = " + std::to_string(dates.couponsLeft) +
           (dates.couponsLeft == 1 ? " coupon left\n" : " coupons left\n");
  lines += ExplainedLine(press, "accrued", "C \u00d7 A / E", accruedSum);
  // A yield solve that found no yield arrives with NaN: the text stops after the accrued line,
  // adding the yield line and the press's first message when there is one.
  if (typedPrice != nullptr && std::isnan(yieldPercent)) {
    return lines + ExplainedLine(press, "yield",
                                 "the yield at which the clean price is the price typed, " +
                                     Utf16ToUtf8(*typedPrice),
                                 "", press.messages().empty() ? "" : press.messages().front());
  }
  // A typed yield at or below −100 % per period stops the text before r and the price.
  if (const auto problem = BondYieldError(terms, yieldPercent)) {
    return lines + "No price: " + Utf16ToUtf8(*problem) + "\n";
  }
  // The same per-period rate as RateOf; 5 % at two coupons a year gives r = 0.025 and growth
  // 1.025.
  const double rate = yieldPercent / 100 / terms.frequency;
  const std::string growth = ShownNumber(1 + rate);
  lines += "r = annual yield / (100 \u00d7 coupons per year) = " + Operand(yieldPercent) +
           " / (100 \u00d7 " + frequency + ") = " + ShownNumber(rate) + "\n";

  // In a yield solve this is the price that the solved yield comes to, not the price typed.
  const double price = BondPrice(terms, yieldPercent);
  // A price solve shows its figure; a yield solve, the price its yield comes to.
  const std::string priceFigure = typedPrice != nullptr ? ShownPrice5(price) : press.shown("price");
  // When the price overflows, the price line ends with the press's message that contains "too
  // large", the one SolveBondPrice writes.
  const std::string tooLarge = std::isfinite(price) ? "" : ": " + press.messageWith("too large");
  const std::string accruedOff = " \u2212 " + accruedSum;
  std::vector<Flow> flows;
  // One coupon left uses CleanPrice's simple-interest formula and leaves `flows` empty, which
  // selects the one-payment duration lines further down.
  if (dates.couponsLeft == 1) {
    lines +=
        "Clean price per 100 = (redemption + C) / (1 + r \u00d7 DSC / E) \u2212 C \u00d7 A / "
        "E, simple interest over the last period = (" +
        ShownNumber(terms.redemption) + " + " + ShownNumber(coupon) + ") / (1 + " + Operand(rate) +
        " \u00d7 " + shareOfPeriod + ")" + accruedOff + " = " + priceFigure + tooLarge + "\n";
  } else {
    // Sum of the discount factors for k = 1..N. For N = 2, DSC/E = 0.5 and r = 0.025, the times
    // are 0.5 and 1.5, the factors ≈ 0.98773 and 0.96364, and the annuity factor ≈ 1.95137.
    double annuity = 0;
    std::vector<SumTerm> factors;
    for (int k = 1; k <= dates.couponsLeft; ++k) {
      const double time = k - 1 + dates.daysToNext / dates.periodDays;
      const double discount = std::exp(-time * std::log1p(rate));
      flows.push_back({time, "(" + std::to_string(k - 1) + " + " + shareOfPeriod + ")",
                       "(" + std::to_string(k) + " + " + shareOfPeriod + ")", discount});
      annuity += discount;
      factors.push_back({1, " / " + growth + "^" + flows.back().timeText});
    }
    lines += "annuity factor = \u03a3 1 / (1 + r)^(k \u2212 1 + DSC / E), k = 1 \u2026 N = " +
             SumText(factors) + " = " + ShownNumber(annuity) + "\n";
    // The redemption is discounted over the last flow's time, so flows.back() must already hold
    // the N-th flow.
    lines +=
        "Clean price per 100 = C \u00d7 annuity factor + redemption / (1 + r)^(N \u2212 1 + "
        "DSC / E) \u2212 C \u00d7 A / E = " +
        ShownNumber(coupon) + " \u00d7 " + ShownNumber(annuity) + " + " +
        ShownNumber(terms.redemption) + " / " + growth + "^" + flows.back().timeText + accruedOff +
        " = " + priceFigure + tooLarge + "\n";
  }
  // In a yield solve the yield line follows the price line that shows what that yield comes to.
  if (typedPrice != nullptr) {
    lines += ExplainedLine(
        press, "yield",
        "the yield at which the clean price is the price typed, " + Utf16ToUtf8(*typedPrice), "");
  }
  // A yield solve adds the accrued interest to the price typed, a price solve to the computed
  // price; SolveBondPrice and SolveBondYield write the dirty figure the same way.
  lines += ExplainedLine(press, "dirty", "clean price + accrued interest",
                         (typedPrice != nullptr ? Utf16ToUtf8(*typedPrice) : ShownNumber(price)) +
                             " + " + ShownNumber(AccruedInterest(terms)));
  // The engine's Macaulay duration; only the modified-duration sum uses it.
  const double macaulay = MacaulayDuration(terms, yieldPercent);
  if (flows.empty()) {
    // One payment left: its time is the duration, its value the dirty price.
    lines += ExplainedLine(press, "macaulay", "(DSC / E) / coupons per year",
                           "(" + shareOfPeriod + ") / " + frequency);
  } else {
    // Recomputes at this rate what Discount sums, so the Macaulay and convexity sums can be shown
    // term by term.
    const PresentValues pv = PresentValuesOf(flows, coupon, terms.redemption, growth);
    lines += "PV(t) = payment / (1 + r)^t, t = k \u2212 1 + DSC / E; \u03a3 PV(t) = " +
             SumText(pv.terms) + " = " + ShownNumber(pv.sum) + "\n";
    lines += "\u03a3 PV(t) \u00d7 t = " + SumText(pv.weighted) + " = " +
             ShownNumber(pv.timeWeighted) + "\n";
    lines += ExplainedLine(
        press, "macaulay", "\u03a3 PV(t) \u00d7 t / \u03a3 PV(t) / coupons per year",
        ShownNumber(pv.timeWeighted) + " / " + ShownNumber(pv.sum) + " / " + frequency);
    lines += "\u03a3 PV(t) \u00d7 t \u00d7 (t + 1) = " + SumText(pv.squared) + " = " +
             ShownNumber(pv.convexity) + "\n";
    lines += ExplainedLine(press, "modified", "Macaulay duration / (1 + r)",
                           ShownNumber(macaulay) + " / " + growth);
    // Returns here so that the one-payment lines below are not added as well.
    return lines + ExplainedLine(press, "convexity",
                                 "\u03a3 PV(t) \u00d7 t \u00d7 (t + 1) / \u03a3 PV(t) / (coupons "
                                 "per year \u00d7 (1 + r))^2",
                                 ShownNumber(pv.convexity) + " / " + ShownNumber(pv.sum) + " / (" +
                                     frequency + " \u00d7 " + growth + ")^2");
  }
  // With one payment its present value cancels: with t = DSC/E = 0.5, two coupons a year and r =
  // 0.025, convexity = 0.5 × 1.5 / (2 × 1.025)^2 ≈ 0.17847.
  lines += ExplainedLine(press, "modified", "Macaulay duration / (1 + r)",
                         ShownNumber(macaulay) + " / " + growth);
  return lines +
         ExplainedLine(press, "convexity",
                       "t \u00d7 (t + 1) / (coupons per year \u00d7 (1 + r))^2, t = DSC / E",
                       "(" + shareOfPeriod + ") \u00d7 (" + shareOfPeriod + " + 1) / (" +
                           frequency + " \u00d7 " + growth + ")^2");
}

}  // namespace

std::u16string ExplainBond(const DialogHost& host, const FieldMemory& memory) {
  const FormSpec& form = WorksheetNamed(BondForms(), "BOND");
  // A yield solve leaves its figure (full value behind it) or "NaN" in the
  // yield field; otherwise the yield was typed and the price solved.
  const std::u16string yieldText = host.itemText(kYieldField);
  const std::optional<double> solvedYield = memory.valueBehind(kYieldField, yieldText);
  // The NaN text marks a yield solve that found no yield; valueBehind has nothing for it, so
  // value_or below passes NaN.
  const bool yieldSolve = solvedYield.has_value() || yieldText == kNaNText;
  const Section& section = *form.sectionNamed(yieldSolve ? "solve_yield" : "solve_price");
  const RetracedPress press(form, section, host, memory);
  // When the press cannot be retraced, only its reason is shown.
  if (!press.why().empty()) return U16("No figures: " + press.why() + "\n");
  if (!yieldSolve) return U16(BondLines(press, press.number("yield"), nullptr));
  const std::u16string typedPrice = press.text("price");
  // NaN tells BondLines to stop after the yield line.
  return U16(BondLines(press, solvedYield.value_or(std::nan("")), &typedPrice));
}

}  // namespace vertora
