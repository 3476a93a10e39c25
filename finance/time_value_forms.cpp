/*
 * Builds two worksheets: time value of money, and interest rate conversion. The TVM form has five
 * sections, each made by TvmSection<Solved> from the kQuantities table. Each section reads the
 * four other quantities in form order, then P/Y, C/Y and timing. SolveTvm rebuilds all five
 * quantities, putting 0 in the solved slot, and calls that quantity's solver from tvm. The
 * conversion form turns a nominal rate into an effective annual rate and back, with C/Y typed as a
 * number or as "continuous", which is read as 0.
 */
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "finance/financial_forms.h"
#include "finance/tvm.h"
#include "finance/worksheet_charts/worksheet_charts.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;
// An empty C/Y arrives as this NaN, and SolveTvm then uses P/Y in its place.
constexpr double kSameAsPaymentsPerYear = std::numeric_limits<double>::quiet_NaN();
// Beyond a million periods a year the rate per period is lost in rounding;
// continuous compounding is the limit that has a meaning.
constexpr double kMaxPeriodsPerYear = 1'000'000;

// --- Time value of money -----------------------------------------------------

// The five quantities in the order of the form and of every section's inputs.
enum Quantity { kN, kI, kPv, kPmt, kFv, kQuantityCount };

// One row per quantity, giving its input and result id, solve button, section name, format,
// message and solver. kQuantities is indexed by Quantity, so its rows must follow that enum's
// order.
struct QuantityField {
  int id;
  std::string_view name;
  int solveButton;
  std::string_view solveName;
  ResultFormat format;
  std::u16string_view message;
  TvmSolution (*solve)(const TvmTerms&);
};

constexpr std::array<QuantityField, kQuantityCount> kQuantities = {{
    {1511, "n", 11, "solve_n", Periods4, u"No. of payments (N) must be a real number !!!",
     SolvePaymentCount},
    {1512, "i", 12, "solve_i", Percent4, u"Annual interest rate (I/Y) must be a real number !!!",
     SolveInterestRate},
    {1513, "pv", 13, "solve_pv", Money, u"Present value (PV) must be a real number !!!",
     SolvePresentValue},
    {1514, "pmt", 14, "solve_pmt", Money, u"Payment (PMT) must be a real number !!!", SolvePayment},
    {1515, "fv", 15, "solve_fv", Money, u"Future value (FV) must be a real number !!!",
     SolveFutureValue},
}};

// Every section reads the four quantities it does not solve, then these.
enum Setting { kPaymentsPerYear = kQuantityCount - 1, kCompoundingPerYear, kTiming };

// These come after the four given quantities, at positions 4, 5 and 6, to match the Setting enum.
// P/Y is 12 when left empty.
std::vector<Input> SettingInputs() {
  return {
      {.id = 1516,
       .name = "p_y",
       .rule = N,
       .message = u"Payments per year (P/Y) must be a natural number !!!",
       .whenEmpty = 12},
      {.id = 1517,
       .name = "c_y",
       .rule = N,
       .message = u"Compounding periods per year (C/Y) must be a natural number !!!",
       .whenEmpty = kSameAsPaymentsPerYear},
      {.id = 1518,
       .name = "timing",
       .rule = InputRule::Choice,
       .message = u"Payment timing must be end or begin !!!",
       .choices = {u"end", u"begin"}},
  };
}

// Solves one quantity from the other four and writes it into its own field,
// where the next solve reads it, as a handheld calculator's compute key does.
template <Quantity Solved>
void SolveTvm(const SectionInput& in, SectionOutput& out) {
  // q holds the five quantities in Quantity order, and `given` counts the inputs used. When
  // solving kPv, q is {in[0], in[1], 0, in[2], in[3]}.
  std::array<double, kQuantityCount> q{};
  for (int k = 0, given = 0; k < kQuantityCount; ++k) {
    q[k] = k == Solved ? 0.0 : in.numbers[given++];
  }
  const double perYear = in.numbers[kPaymentsPerYear];
  double compounding = in.numbers[kCompoundingPerYear];
  if (std::isnan(compounding)) compounding = perYear;
  // Both frequencies must lie from 1 to kMaxPeriodsPerYear before solving, because LogGrowth
  // divides by both of them.
  if (perYear < 1) return out.message(u"Payments per year (P/Y) must be at least 1 !!!");
  if (compounding < 1)
    return out.message(u"Compounding periods per year (C/Y) must be at least 1 !!!");
  if (perYear > kMaxPeriodsPerYear) {
    return out.message(u"Payments per year (P/Y) must be at most 1000000 !!!");
  }
  if (compounding > kMaxPeriodsPerYear) {
    return out.message(u"Compounding periods per year (C/Y) must be at most 1000000 !!!");
  }

  // Timing index 1 is "begin" in SettingInputs' choices. Anything else means end.
  const TvmTerms terms{
      q[kN],       q[kI],
      q[kPv],      q[kPmt],
      q[kFv],      perYear,
      compounding, in.numbers[kTiming] == 1 ? PaymentTiming::Begin : PaymentTiming::End};
  // An unsolved result leaves the field unset and shows its reason.
  const TvmSolution solution = kQuantities[Solved].solve(terms);
  if (!solution.solved()) return out.message(solution.problem);
  // The single result is the solved quantity. It has the same id as that quantity's input, so the
  // next solve reads it.
  out.set(0, solution.value);
  // Of the solvers shown, only SolveInterestRate sets this, when a second rate balances. It is the
  // rate of next larger magnitude, and it is infinite when too large to show.
  if (solution.otherValue) {
    out.message(std::isfinite(*solution.otherValue)
                    ? u"Another interest rate balances these values too: " +
                          FormatResult(Percent4, *solution.otherValue) + u" %."
                    : u"Another interest rate, too large to show, balances these values too.",
                kNoteCaption);
  }
}

template <Quantity Solved>
Section TvmSection() {
  // Button ids 11 to 15 and names like "solve_pv" come from the row of the solved quantity.
  Section section{.button = kQuantities[Solved].solveButton, .name = kQuantities[Solved].solveName};
  for (int k = 0; k < kQuantityCount; ++k) {
    if (k == Solved) continue;
    const QuantityField& field = kQuantities[k];
    // The id, name, rule S and message are given in order, and every other field of Input keeps
    // its default.
    section.inputs.push_back({field.id, field.name, S, std::u16string(field.message)});
  }
  for (Input& setting : SettingInputs()) section.inputs.push_back(std::move(setting));
  const QuantityField& solved = kQuantities[Solved];
  section.results = {{solved.id, solved.name, solved.format}};
  section.compute = SolveTvm<Solved>;
  return section;
}

// --- Interest rate conversion --------------------------------------------------

// Compounding periods per year: a natural number of at least 1, or the word
// "continuous", which the formulas see as 0.
const TextRule kCompoundingRule = {
    "natural >= 1 or continuous",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      // Accepts "continuous" or a natural number from 1 to 1000000.
      if (text == u"continuous" || (IsNaturalText(text) && ParseNumber(text) >= 1 &&
                                    ParseNumber(text) <= kMaxPeriodsPerYear)) {
        return std::nullopt;
      }
      if (IsNaturalText(text) && ParseNumber(text) > kMaxPeriodsPerYear) {
        return u"Compounding periods per year must be at most 1000000, or continuous !!!";
      }
      // Any other text, 0 included, is rejected with an empty message.
      return std::u16string();
    },
    [](std::u16string_view text) { return text == u"continuous" ? 0.0 : ParseNumber(text); },
    InputRule::Natural,
};

// Both conversion sections share this input, with id 1532.
Input CompoundingInput() {
  return {.id = 1532,
          .name = "c_y",
          .rule = InputRule::Text,
          .message =
              u"Compounding periods per year must be a natural number of at least 1, "
              u"or continuous !!!",
          .textRule = &kCompoundingRule};
}

// These are shared by each conversion section: one as its input message, the other as its
// partner's.
constexpr char16_t kNominalMessage[] = u"Nominal annual rate must be a real number !!!";
constexpr char16_t kEffectiveMessage[] = u"Effective annual rate must be a real number !!!";

// --- The forms -------------------------------------------------------------------

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"TVM",
       "1. Time value of money",
       371,
       {TvmSection<kN>(), TvmSection<kI>(), TvmSection<kPv>(), TvmSection<kPmt>(),
        TvmSection<kFv>()}},

      {"ICONV",
       "2. Interest rate conversion",
       372,
       // nominal, c (0 when continuous): the effective annual rate.
       {{.button = 22,
         .name = "solve_effective",
         .inputs = {{1531, "nominal", S, kNominalMessage}, CompoundingInput()},
         .guards = {{[](Values v) { return v[1] != 0 && v[0] / (100 * v[1]) <= -1; },
                     u"The nominal rate per compounding period must be above -100 % !!!"}},
         .results = {{1533, "effective", Percent4}},
         .compute =
             [](const SectionInput& in, SectionOutput& out) {
               // The effective rate is 100·((1 + j/(100c))^c − 1), formed with expm1 and log1p to
               // keep digits at small rates. Nominal 12 with c = 12 gives 12.6825 %, and
               // continuous gives 100·(e^0.12 − 1) = 12.7497 %.
               const double nominal = in.numbers[0], perYear = in.numbers[1];
               out.set(0, perYear == 0
                              ? 100 * std::expm1(nominal / 100)
                              : 100 * std::expm1(perYear * std::log1p(nominal / (100 * perYear))));
             }},
        // effective, c: the nominal rate compounded c times a year.
        {.button = 21,
         .name = "solve_nominal",
         .inputs = {{1533, "effective", S, kEffectiveMessage}, CompoundingInput()},
         .guards = {{[](Values v) { return v[0] <= -100; },
                     u"The effective annual rate must be above -100 % !!!"}},
         .results = {{1531, "nominal", Percent4}},
         .compute =
             [](const SectionInput& in, SectionOutput& out) {
               // This inverts the section above: 100·c·((1 + e/100)^(1/c) − 1), or 100·ln(1 +
               // e/100) when continuous. Effective 12.6825 with c = 12 gives 12. The guard rejects
               // −100 % or less, where log1p takes −1 or less.
               const double effective = in.numbers[0], perYear = in.numbers[1];
               out.set(0, perYear == 0
                              ? 100 * std::log1p(effective / 100)
                              : 100 * perYear * std::expm1(std::log1p(effective / 100) / perYear));
             }}}},
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> TimeValueForms() {
  // The list is built on the first call and kept for the life of the program, so the returned span
  // stays valid.
  static const std::vector<FormSpec> forms = WithChartKeys(Forms());
  return forms;
}

}  // namespace vertora
