// The depreciation schedule (DEPRECIATION) and bond (BOND) worksheets: the
// forms read and check the fields, the engines in depreciation.h and bond.h
// do the arithmetic.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "finance/amount_list.h"
#include "finance/bond.h"
#include "finance/day_count.h"
#include "finance/depreciation.h"
#include "finance/financial_forms.h"
#include "forms/calendar.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using namespace rules;
// Short names for the result formats in the field tables below: Money shows two decimals, the bond
// figures four to six, and Text is used for the day counts, the coupon count and the dates.
constexpr auto Money = ResultFormat::TwoDecimals;
constexpr auto Four = ResultFormat::FourDecimals;
constexpr auto Five = ResultFormat::FiveDecimals;
constexpr auto Six = ResultFormat::SixDecimals;
constexpr auto Text = ResultFormat::Text;

// A whole number read by rule N, as an int that stays out of range when the
// text is: the engines then say what the range is.
int WholeNumber(double value, int above) {
  // Capping before the cast keeps a huge entry from overflowing int: WholeNumber(1e12, 12) gives
  // 13, which the engine then rejects as out of range, while 7 stays 7.
  return value > above ? above + 1 : static_cast<int>(value);
}

// --- A list of figures ---------------------------------------------------------
// Figures separated by line ends, semicolons or blanks: "3000; 4000; 2000".
// Kept apart so that a shared list parser can take its place.

// More figures than any schedule has years stop the reading early.
constexpr std::size_t kMaxListFigures = kMaxDepreciationLife + 1;

// Line ends, semicolons, blanks and tabs all count, so "3000;4000", "3000 4000" and one figure per
// line read alike, and a run of separators is skipped as one.
bool IsListSeparator(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u';' || c == u' ' || c == u'\t';
}

// Returns the figures or the first message. For "3000; 4000; x" the loop skips the separators,
// takes each run of other characters as one figure, and stops at "x" with a message that quotes
// it.
std::variant<std::vector<double>, std::u16string> ParseFigureList(std::u16string_view text) {
  std::vector<double> figures;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsListSeparator(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsListSeparator(text[end])) ++end;
    const std::u16string_view figure = text.substr(at, end - at);
    // Each figure is checked on its own, so the message quotes the entry at fault, cut to 20
    // characters.
    if (!IsUnsignedRealText(figure)) {
      constexpr std::size_t kShown = 20;
      return u"Units per year: " + QuoteEntry(figure, kShown) +
             u" is not a number of units zero or more !!!";
    }
    // A figure that passes the text rule can still parse to infinity when its digits run past the
    // range of doubles.
    if (std::isinf(ParseNumber(figure))) {
      return u"Units per year: " + QuoteEntry(figure, 20) + u" is too large !!!";
    }
    // The check comes before the push, so exactly kMaxListFigures figures are accepted, the next
    // one fails, and the rest of a long paste is not read.
    if (figures.size() == kMaxListFigures) {
      return U16("Units per year: at most " + std::to_string(kMaxListFigures) +
                 " figures, one for each year !!!");
    }
    figures.push_back(ParseNumber(figure));
    at = end;
  }
  return figures;
}

// Serves only as a check: the lambda passes on ParseFigureList's message and keeps no value, so
// ComputeDepreciation parses the same text again.
const TextRule kFigureListRule = {
    "list of unsigned reals",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      auto parsed = ParseFigureList(text);
      if (auto* problem = std::get_if<std::u16string>(&parsed)) return std::move(*problem);
      return std::nullopt;
    },
    nullptr,  // the section reads the list from the text
};

// --- Depreciation ----------------------------------------------------------------

enum DepreciationInput {
  // These enumerators index in.numbers and in.texts, so they must stay in the order of the inputs
  // in DepreciationSection, cost first and units per year last.
  kCost,
  kSalvage,
  kLife,
  kMethod,
  kFactor,
  kFirstYearMonths,
  kUnitsTotal,
  kUnitsPerYear
};
// Indexes into the section's results, in the order first_year, total.
enum DepreciationResult { kFirstYear, kTotal };

void ComputeDepreciation(const SectionInput& in, SectionOutput& out) {
  // The method's number is cast straight to DepreciationMethod, so its value must be an
  // enumerator's. Life and months go through WholeNumber so that out-of-range entries reach the
  // engine's own checks.
  DepreciationRequest request{
      .cost = in.numbers[kCost],
      .salvage = in.numbers[kSalvage],
      .life = WholeNumber(in.numbers[kLife], kMaxDepreciationLife),
      .method = static_cast<DepreciationMethod>(static_cast<int>(in.numbers[kMethod])),
      .factor = in.numbers[kFactor],
      .firstYearMonths = WholeNumber(in.numbers[kFirstYearMonths], 12),
      .unitsTotal = in.numbers[kUnitsTotal],
  };
  // The figure list is read only for the units method; for the other methods unitsPerYear stays
  // empty whatever the field holds.
  if (request.method == DepreciationMethod::Units) {
    // The field's rule has accepted the text, so this reads a list.
    auto figures = ParseFigureList(in.texts[kUnitsPerYear]);
    if (auto* list = std::get_if<std::vector<double>>(&figures)) {
      request.unitsPerYear = std::move(*list);
    }
  }
  // BuildDepreciation gives either the yearly schedule or a message; when it gives a message,
  // nothing else is written.
  auto built = BuildDepreciation(request);
  if (auto* problem = std::get_if<std::u16string>(&built)) return out.message(*problem);
  const auto& years = std::get<std::vector<DepreciationYear>>(built);
  // The results are the first year's charge and the final accumulated total; the full schedule
  // goes to the table below them.
  out.set(kFirstYear, years.front().depreciation);
  out.set(kTotal, years.back().accumulated);
  out.show(DepreciationScheduleTable(request, years));
}

Section DepreciationSection() {
  return {
      .inputs = {{1601, "cost", U, u"Cost must be an unsigned real number !!!"},
                 {1602, "salvage", U, u"Salvage value must be an unsigned real number !!!"},
                 {1603, "life", N, u"Life must be a natural number of years !!!"},
                 {.id = 1604,
                  .name = "method",
                  .rule = InputRule::Choice,
                  .message = u"Method must be sl, syd, ddb, ddb_sl or units !!!",
                  .choices = {kDepreciationMethodKeywords.begin(),
                              kDepreciationMethodKeywords.end()}},
                 {.id = 1605,
                  .name = "factor",
                  .rule = U,
                  .message = u"Declining-balance factor must be an unsigned real number !!!",
                  .whenEmpty = 2},
                 {.id = 1606,
                  .name = "first_year_months",
                  .rule = N,
                  .message = u"Months in the first year must be a natural number !!!",
                  .whenEmpty = 12},
                 {.id = 1607,
                  .name = "units_total",
                  .rule = U,
                  .message = u"Total units must be an unsigned real number !!!",
                  .whenEmpty = 0},
                 {.id = 1608,
                  .name = "units_per_year",
                  .rule = InputRule::Text,
                  .message = u"Units per year must be figures separated by semicolons !!!",
                  .textRule = &kFigureListRule}},
      .results = {{1609, "first_year", Money}, {1610, "total", Money}},
      .compute = ComputeDepreciation,
  };
}

// --- Bonds ---------------------------------------------------------------------------

// The sections read the dates from the texts.
const TextRule kSettlementRule = {
    "date YYYY-MM-DD",
    [](std::u16string_view text) { return DateFieldProblem(u"Settlement date", text); },
    nullptr,
};
// The two date rules differ only in the field name their message uses.
const TextRule kMaturityRule = {
    "date YYYY-MM-DD",
    [](std::u16string_view text) { return DateFieldProblem(u"Maturity date", text); },
    nullptr,
};

// The choices in the order of their drop-downs; the first is the default.
constexpr std::array<int, 3> kFrequencies = {2, 1, 4};
// Keyword i is shown for kFrequencies[i], and TermsOf indexes kFrequencies with the choice number.
// Choosing "1" (index 1) gives one coupon a year, so the two arrays must stay aligned.
constexpr std::array<std::u16string_view, 3> kFrequencyKeywords = {u"2", u"1", u"4"};

// Both sections read the same fields; the solved quantity is the fourth.
enum BondInput { kSettlement, kMaturity, kCoupon, kGiven, kRedemption, kFrequency, kBasis };
// Result indexes, in the order of BondSection's results list, with the solved price or yield
// first.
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

// A date that does not parse becomes a default CivilDate rather than stopping here. The
// frequency's number is an index into kFrequencies, read with at(), which throws past the three
// choices.
BondTerms TermsOf(const SectionInput& in) {
  return {.settlement = ParseIsoDate(in.texts[kSettlement]).value_or(CivilDate{}),
          .maturity = ParseIsoDate(in.texts[kMaturity]).value_or(CivilDate{}),
          .couponPercent = in.numbers[kCoupon],
          .redemption = in.numbers[kRedemption],
          .frequency = kFrequencies.at(static_cast<std::size_t>(in.numbers[kFrequency])),
          .basis = static_cast<DayCountBasis>(static_cast<int>(in.numbers[kBasis]))};
}

// What does not depend on the yield: the coupon dates and the accrued interest.
void WriteCouponPeriod(const BondTerms& terms, SectionOutput& out) {
  // These figures need only the terms, not a yield or a price, which is why both solvers can write
  // them before a yield is known.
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
  // The dirty price is the clean price plus the accrued interest. It is left unset when the price
  // overflowed, while the durations and convexity are still written from the yield.
  if (std::isfinite(price)) out.set(kDirty, price + AccruedInterest(terms));
  out.set(kMacaulay, MacaulayDuration(terms, yieldPercent));
  out.set(kModified, ModifiedDuration(terms, yieldPercent));
  out.set(kConvexity, Convexity(terms, yieldPercent));
}

void SolveBondPrice(const SectionInput& in, SectionOutput& out) {
  const BondTerms terms = TermsOf(in);
  const double yieldPercent = in.numbers[kGiven];
  // Terms are checked before the yield, and both before anything is written, so a bad entry leaves
  // only the message.
  if (auto problem = BondTermsError(terms)) return out.message(*problem);
  if (auto problem = BondYieldError(terms, yieldPercent)) return out.message(*problem);
  // A yield far below zero can make the price infinite. That case is handled by WriteYieldFigures
  // and the lines below rather than rejected here.
  const double price = BondPrice(terms, yieldPercent);
  WriteCouponPeriod(terms, out);
  WriteYieldFigures(terms, yieldPercent, price, out);
  if (std::isfinite(price)) return out.set(kSolved, price);
  // One message says why both prices are missing.
  out.tooLarge(kSolved,
               u"the payments are discounted at a rate so far below 0 that their value today "
               u"leaves the range of figures.");
}

// Solves for the yield that gives the entered clean price, then reuses WriteYieldFigures with that
// yield.
void SolveBondYield(const SectionInput& in, SectionOutput& out) {
  const BondTerms terms = TermsOf(in);
  const double price = in.numbers[kGiven];
  if (auto problem = BondTermsError(terms)) return out.message(*problem);
  // Written before the checks that involve the price, since the coupon figures do not depend on
  // it.
  WriteCouponPeriod(terms, out);
  // When settlement falls on the last payment date, every yield gives the same price, so the
  // search is skipped and a message explains why.
  if (!PriceDependsOnYield(terms)) {
    return out.message(
        u"No yield is determined: the last coupon and the redemption fall due at settlement "
        u"(0 days to the next coupon), so the price is the same at every yield.");
  }
  // BondYield gives nothing when no yield in its search range reproduces the price; the message
  // then quotes the price to five decimals.
  const std::optional<double> yieldPercent = BondYield(terms, price);
  if (!yieldPercent) {
    return out.message(u"No yield from -90 % to +1000 % a coupon period gives a clean price of " +
                       FormatResult(Five, price) + u" with these terms.");
  }
  out.set(kSolved, *yieldPercent);
  WriteYieldFigures(terms, *yieldPercent, price, out);
}

// Builds a text input whose message names the field, e.g. "Settlement date must be a date
// YYYY-MM-DD !!!".
Input DateInput(int id, std::string_view name, std::u16string_view what, const TextRule& rule) {
  return {.id = id,
          .name = name,
          .rule = InputRule::Text,
          .message = std::u16string(what) + u" must be a date YYYY-MM-DD !!!",
          .textRule = &rule};
}

// The same field ids serve as an input in one bond section and as the solved result in the other:
// 1625 is the price and 1624 the yield.
constexpr int kPriceField = 1625;
constexpr int kYieldField = 1624;

// Builds one of the two bond sections, which share every field except the fourth input and the
// first result: `given` fills the kGiven slot and `solved` fills the kSolved slot.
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
                  {1629, "accrued", Five},
                  {1630, "dirty", Five},
                  {1631, "macaulay", Four},
                  {1632, "modified", Four},
                  {1633, "convexity", Four},
                  {1634, "days_accrued", Text},
                  {1635, "days_to_next", Text},
                  {1636, "coupons_left", Text},
                  {1637, "next_coupon", Text},
                  {1638, "previous_coupon", Text}},
      .compute = compute,
  };
}

// --- The forms -------------------------------------------------------------------

const std::vector<FormSpec>& Forms() {
  // Built once, on first use. The BOND form holds two sections: button 31 solves for the price
  // from a yield, and button 32 solves for the yield from a price.
  static const std::vector<FormSpec> forms = {
      {"DEPRECIATION", 376, {DepreciationSection()}},
      {"BOND",
       377,
       {BondSection(31, "solve_price",
                    {kYieldField, "yield", S, u"Annual yield must be a real number !!!"},
                    {kPriceField, "price", Five}, SolveBondPrice),
        BondSection(32, "solve_yield",
                    {kPriceField, "price", U, u"Clean price must be an unsigned real number !!!"},
                    {kYieldField, "yield", Six}, SolveBondYield)}},
  };
  return forms;
}

}  // namespace

// Exposes the static table as a span; the vector it views lives until the program ends.
std::span<const FormSpec> DepreciationBondForms() {
  return Forms();
}

}  // namespace vertora
