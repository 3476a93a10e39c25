// The bond worksheet (BOND): the form reads and checks the fields, the engine
// in bond.h does the arithmetic.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "finance/bond.h"
#include "finance/bond_form.h"
#include "finance/day_count.h"
#include "finance/financial_forms.h"
#include "finance/worksheet_charts/worksheet_charts.h"
#include "forms/calendar.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// The sections read the dates from the texts.
const TextRule kSettlementRule = {
    "date YYYY-MM-DD",
    [](std::u16string_view text) { return DateFieldProblem(u"Settlement date", text); },
    nullptr,
};
// Each date rule names its field, so a failing check says which date is wrong.
const TextRule kMaturityRule = {
    "date YYYY-MM-DD",
    [](std::u16string_view text) { return DateFieldProblem(u"Maturity date", text); },
    nullptr,
};

// The choices in the order of their drop-downs; the first is the default.
constexpr std::array<int, 3> kFrequencies = {2, 1, 4};
// Same order as kFrequencies, so the chosen index maps to its frequency in TermsOf: index 1 is
// "1", one coupon a year.
constexpr std::array<std::u16string_view, 3> kFrequencyKeywords = {u"2", u"1", u"4"};

// Both sections read the same fields; the solved quantity is the fourth.
enum BondInput { kSettlement, kMaturity, kCoupon, kGiven, kRedemption, kFrequency, kBasis };
// Same order as the results in BondSection: kSolved is the solved price or yield, and the rest
// follow ids 1629 to 1638.
enum BondResult {
  kSolved,
  kAccrued,
  kDirty,
  kMacaulay,
  kModified,
  kConvexity,
  kDaysAccrued,
  kDaysToNext,
  kCouponsLeft,
  kNextCoupon,
  kPreviousCoupon
};

// A date that does not parse becomes a default CivilDate and is left for the terms check to judge.
// The choices arrive as indexes: kFrequencies.at maps the frequency index, and the basis index is
// cast straight to DayCountBasis, so kDayCountBasisKeywords must list the bases in enum order.
BondTerms TermsOf(const SectionInput& in) {
  return {.settlement = ParseIsoDate(in.texts[kSettlement]).value_or(CivilDate{}),
          .maturity = ParseIsoDate(in.texts[kMaturity]).value_or(CivilDate{}),
          .couponPercent = in.numbers[kCoupon],
          .redemption = in.numbers[kRedemption],
          .frequency = kFrequencies.at(static_cast<std::size_t>(in.numbers[kFrequency])),
          .basis = static_cast<DayCountBasis>(static_cast<int>(in.numbers[kBasis]))};
}

}  // namespace

// Lets the explanation read the terms exactly as the solve does.
BondTerms BondTermsOfPress(const SectionInput& in) {
  return TermsOf(in);
}

namespace {

// What does not depend on the yield: the coupon dates and the accrued interest.
void WriteCouponPeriod(const BondTerms& terms, SectionOutput& out) {
  // The schedule gives the dates and day counts; AccruedInterest computes its own from the same
  // terms.
  const CouponDates dates = CouponSchedule(terms);
  out.set(kAccrued, AccruedInterest(terms));
  out.set(kDaysAccrued, dates.daysAccrued);
  out.set(kDaysToNext, dates.daysToNext);
  out.set(kCouponsLeft, dates.couponsLeft);
  out.setText(kNextCoupon, U16(FormatIsoDate(dates.next)));
  out.setText(kPreviousCoupon, U16(FormatIsoDate(dates.previous)));
}

void WriteYieldFigures(const BondTerms& terms, double yieldPercent, double price,
                       SectionOutput& out) {
  // The dirty price is left unset when the clean price overflowed, while the durations are written
  // either way.
  if (std::isfinite(price)) out.set(kDirty, price + AccruedInterest(terms));
  out.set(kMacaulay, MacaulayDuration(terms, yieldPercent));
  out.set(kModified, ModifiedDuration(terms, yieldPercent));
  out.set(kConvexity, Convexity(terms, yieldPercent));
}

void SolveBondPrice(const SectionInput& in, SectionOutput& out) {
  const BondTerms terms = TermsOf(in);
  const double yieldPercent = in.numbers[kGiven];
  // Either message ends the solve before any result is written.
  if (auto problem = BondTermsError(terms)) return out.message(*problem);
  if (auto problem = BondYieldError(terms, yieldPercent)) return out.message(*problem);
  const double price = BondPrice(terms, yieldPercent);
  WriteCouponPeriod(terms, out);
  WriteYieldFigures(terms, yieldPercent, price, out);
  // An infinite price leaves both the solved price and the dirty price empty, and the tooLarge
  // message explains both.
  if (std::isfinite(price)) return out.set(kSolved, price);
  // One message says why both prices are missing.
  out.tooLarge(kSolved,
               u"the payments are discounted at a rate so far below 0 that their value today "
               u"leaves the range of figures.");
}

void SolveBondYield(const SectionInput& in, SectionOutput& out) {
  const BondTerms terms = TermsOf(in);
  const double price = in.numbers[kGiven];
  if (auto problem = BondTermsError(terms)) return out.message(*problem);
  // Written before the dependence check, so the coupon dates show even when no yield can be found.
  WriteCouponPeriod(terms, out);
  // The price does not depend on the yield, for example on 30/360 with settlement the day before a
  // month-end maturity: DSC is 0 with one coupon left.
  if (!PriceDependsOnYield(terms)) {
    return out.message(
        u"No yield is determined: the last coupon and the redemption fall due at settlement "
        u"(0 days to the next coupon), so the price is the same at every yield.");
  }
  const std::optional<double> yieldPercent = BondYield(terms, price);
  if (!yieldPercent) {
    return out.message(u"No yield from -90 % to +1000 % a coupon period gives a clean price of " +
                       FormatResult(Price5, price) + u" with these terms.");
  }
  out.set(kSolved, *yieldPercent);
  // The figures are at the solved yield; the dirty price adds accrued interest to the price typed.
  WriteYieldFigures(terms, *yieldPercent, price, out);
}

// The input holds the address of `rule`, so only rules with static storage, such as
// kSettlementRule, are passed here.
Input DateInput(int id, std::string_view name, std::u16string_view what, const TextRule& rule) {
  return {.id = id,
          .name = name,
          .rule = InputRule::Text,
          .message = std::u16string(what) + u" must be a date YYYY-MM-DD !!!",
          .textRule = &rule};
}

// Both sections use these ids: each field is the input in one section and the result in the other.
constexpr int kPriceField = 1625;
constexpr int kYieldField = 1624;

// Every section lists the same inputs with `given` fourth, at kGiven, and the same results with
// `solved` first, at kSolved, so TermsOf and the writers index both sections alike.
Section BondSection(int button, std::string_view name, Input given, Result solved,
                    void (*compute)(const SectionInput&, SectionOutput&)) {
  return {
      .button = button,
      .name = name,
      .inputs = {DateInput(1621, "settlement", u"Settlement date", kSettlementRule),
                 DateInput(1622, "maturity", u"Maturity date", kMaturityRule),
                 {1623, "coupon", U, u"Annual coupon rate must be an unsigned real number !!!"},
                 std::move(given),
                 {.id = 1626,
                  .name = "redemption",
                  .rule = U,
                  .message = u"Redemption value must be an unsigned real number !!!",
                  .whenEmpty = 100},
                 {.id = 1627,
                  .name = "frequency",
                  .rule = InputRule::Choice,
                  .message = u"Coupons per year must be 1, 2 or 4 !!!",
                  .choices = {kFrequencyKeywords.begin(), kFrequencyKeywords.end()}},
                 {.id = 1628,
                  .name = "basis",
                  .rule = InputRule::Choice,
                  .message =
                      u"Day count basis must be 30/360, actual/actual, actual/360, actual/365 "
                      u"or 30E/360 !!!",
                  .choices = {kDayCountBasisKeywords.begin(), kDayCountBasisKeywords.end()}}},
      .results = {solved,
                  {1629, "accrued", Price5},
                  {1630, "dirty", Price5},
                  {1631, "macaulay", Years4},
                  {1632, "modified", Years4},
                  {1633, "convexity", Figure4},
                  {1634, "days_accrued", Text},
                  {1635, "days_to_next", Text},
                  {1636, "coupons_left", Text},
                  {1637, "next_coupon", Text},
                  {1638, "previous_coupon", Text}},
      .compute = compute,
  };
}

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"BOND",
       "7. Bonds: price, yield, duration",
       377,
       {BondSection(31, "solve_price",
                    {kYieldField, "yield", S, u"Annual yield must be a real number !!!"},
                    {kPriceField, "price", Price5}, SolveBondPrice),
        BondSection(32, "solve_yield",
                    {kPriceField, "price", U, u"Clean price must be an unsigned real number !!!"},
                    {kYieldField, "yield", Percent6}, SolveBondYield)}},
  };
  return forms;
}

}  // namespace

// The chart keys are added once to a static vector, so the span returned stays valid for the
// program's life.
std::span<const FormSpec> BondForms() {
  static const std::vector<FormSpec> forms = WithChartKeys(Forms());
  return forms;
}

}  // namespace vertora
