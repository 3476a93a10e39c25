// vertora-calc --explain on the worksheets that explain themselves: the
// equation each solves with the figures the press read, and the figures the
// window shows; a missing figure says which message made it so.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/calc_run.h"

namespace vertora {
namespace {

using Exact = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<50>,
                                            boost::multiprecision::et_off>;

// An expected line; "<…>" in it stands for any text, where a line shows the
// digits of a solver's root that a better solver may change in the last place.
bool Matches(const std::string& line, const std::string& expected) {
  // The expected line is cut at each "<…>" into pieces; the first piece must begin the line,
  // middle pieces must be found in order after the text already matched, and the last piece must
  // end the line. An expected line with no gap must equal the line exactly. For example, "a<…>b"
  // matches "ab" and "axyb", but not "a", because "a" is too short to hold both pieces.
  const std::string gap = "<\u2026>";
  // Everything before `from` has been used by earlier pieces, so a later piece cannot overlap it.
  std::size_t from = 0;   // in line
  std::size_t piece = 0;  // in expected
  for (bool first = true;; first = false) {
    const std::size_t end = expected.find(gap, piece);
    // On the last piece `end` is npos, so the length wraps to a huge count and substr simply takes
    // the rest of `expected`.
    const std::string text = expected.substr(piece, end - piece);
    if (end == std::string::npos) {
      // The size check keeps the closing piece from reusing characters already matched by earlier
      // pieces. `first` here means there was no gap at all, so the whole line must be exactly this
      // text.
      return line.size() >= from + text.size() && line.ends_with(text) &&
             (!first || line.size() == text.size());
    }
    // Only the opening piece is anchored at position 0; later pieces may start anywhere after
    // `from`, which is what lets a gap stand for any text.
    const std::size_t at =
        first ? (line.starts_with(text) ? 0 : std::string::npos) : line.find(text, from);
    if (at == std::string::npos) return false;
    from = at + text.size();
    // Skip past the gap marker itself; the next loop turn reads the piece that follows it.
    piece = end + gap.size();
  }
}

// One case for the test below: `args` are passed unchanged to Calc, with and without "--explain",
// and every entry of `shown` must match some line of the explanation.
struct WorkedExample {
  std::vector<std::string> args;
  std::vector<std::string> shown;  // lines of the explanation, in order
};

// Checked by hand against the figures; each line ends in the figure the window shows.
const std::vector<WorkedExample>& Examples() {
  // Built once on first use. The returned reference stays valid for the whole run.
  static const std::vector<WorkedExample> examples = {
      {{"CASH_FLOWS", "rate=10", "flows=-1000;300;400;500"},
       {"1 + r = 1 + discount rate / 100 = 1 + 10 / 100 = 1.1",
        "Net present value = Σ CFt / (1 + r)^t = −1000 + 300 / 1.1^1 + 400 / 1.1^2 + 500 / "
        "1.1^3 = −21.04",
        "Net future value = Σ CFt × (1 + r)^(N − t), N = 3 = −1000 × 1.1^3 + 300 × 1.1^2 + "
        "400 × 1.1^1 + 500 = −28.00",
        "NPV at IRR 8.8963 % = −1000 + 300 / 1.08896<…>^3 = 0.00",
        "IRR % (nearest the rate) = the IRR nearest the discount rate 10 = 8.8963",
        "Every IRR % = every rate at which NPV = 0 = 8.8963",
        "FV of the positive flows at the reinvestment rate 10 % = 300 × 1.1^2 + 400 × 1.1^1 + "
        "500 = 1303",
        "PV of the negative flows at the finance rate 10 % = −1000 = −1000",
        "MIRR % = ((FV of the positive flows / −PV of the negative flows)^(1 / N) − 1) × 100 = "
        "((1303 / 1000)^(1 / 3) − 1) × 100 = 9.2232",
        "Payback (periods) = (t − 1) + still missing / CFt, t the first period where the "
        "running sum of the flows turns from negative to ≥ 0 (−300 at t = 2, 200 at t = 3) = "
        "(3 − 1) + 300 / 500 = 2.6000",
        "Discounted payback = (t − 1) + still missing / (CFt / (1 + r)^t), t the first period "
        "where the running sum of the discounted flows turns from negative to ≥ 0 = never: the "
        "running sum is still negative after the last flow",
        "Profitability index = (Σ CFt / (1 + r)^t for t ≥ 1) / −CF0 = (300 / 1.1^1 + 400 / "
        "1.1^2 + 500 / 1.1^3) / 1000 = 0.9790"}},
      // Two IRRs: the NPV at each is zero; the field shows the one nearest the rate.
      {{"CASH_FLOWS", "rate=12", "flows=-100;230;-132", "finance_rate=5", "reinvest_rate=8"},
       {"Net present value = Σ CFt / (1 + r)^t = −100 + 230 / 1.12^1 − 132 / 1.12^2 = "
        "0.13",
        "NPV at IRR 10.0000 % = −100 + 230 / 1.0999<…>^2 = 0.00",
        "NPV at IRR 20.0000 % = −100 + 230 / 1.2000<…>^2 = 0.00",
        "IRR % (nearest the rate) = the IRR nearest the discount rate 12 = 10.0000",
        "Every IRR % = every rate at which NPV = 0 = 10.0000; 20.0000",
        "FV of the positive flows at the reinvestment rate 8 % = 230 × 1.08^1 = 248.4",
        "PV of the negative flows at the finance rate 5 % = −100 − 132 / 1.05^2 = "
        "−219.7278911564626",
        "MIRR % = ((FV of the positive flows / −PV of the negative flows)^(1 / N) − 1) × 100 = "
        "((248.4 / 219.7278911564626)^(1 / 2) − 1) × 100 = 6.3245"}},
      // No IRR, no MIRR, no profitability index: each says why.
      {{"CASH_FLOWS", "rate=10", "flows=100;200"},
       {"IRR % (nearest the rate) = the IRR nearest the discount rate 10 = NaN: The cash flows "
        "never change sign, so no rate makes their value zero: there is no IRR.",
        "MIRR % = ((FV of the positive flows / −PV of the negative flows)^(1 / N) − 1) × 100 = "
        "NaN: MIRR needs both positive and negative cash flows.",
        "Payback (periods) = (t − 1) + still missing / CFt, t the first period where the "
        "running sum of the flows turns from negative to ≥ 0 = 0.0000: the running sum is "
        "never negative",
        "Profitability index = (Σ CFt / (1 + r)^t for t ≥ 1) / −CF0 = NaN: CF0 is not below 0: "
        "there is no cost to divide by"}},
      {{"CASH_FLOWS", "rate=-100", "flows=-100;200"},
       {"No figures: Discount rate must be above -100 % !!!"}},
      // Long lists show their first terms.
      {{"CASH_FLOWS", "rate=0", "flows=-900;100*9"},
       {"Net present value = Σ CFt / (1 + r)^t = −900 + 100 / 1^1 + 100 / 1^2 + 100 / 1^3 + "
        "100 / 1^4 + 100 / 1^5 + … (4 more) = 0.00"}},

      {{"DATED_CASH_FLOWS", "rate=10", "flows=2024-07-01 500;2024-01-01 -1000;2025-03-15 600"},
       {"days: from the earliest flow, 2024-01-01, actual days; a year is 365 days",
        "1 + r = 1 + annual discount rate / 100 = 1 + 10 / 100 = 1.1",
        "XNPV = Σ amount / (1 + r)^(days / 365) = 500 / 1.1^(182 / 365) − 1000 + 600 / "
        "1.1^(439 / 365) = 11.81",
        "XNPV at XIRR 11.4943 % = 500 / 1.11494<…>^(439 / 365) = 0.00",
        "XIRR % (nearest the rate) = the XIRR nearest the discount rate 10 = 11.4943",
        "Every XIRR % = every rate at which XNPV = 0 = 11.4943",
        "Days, first to last = latest date − earliest date = 2025-03-15 − 2024-01-01 = 439"}},
      {{"DATED_CASH_FLOWS", "rate=10", "flows=2024-01-01 -1000;2024-01-01 1000"},
       {"XNPV = Σ amount / (1 + r)^(days / 365) = −1000 + 1000 = 0.00",
        "XIRR % (nearest the rate) = the XIRR nearest the discount rate = NaN: All the dated "
        "cash flows fall on one date, so no rate changes their value: there is no XIRR."}},

      {{"BOND", "settlement=2024-03-01", "maturity=2029-01-15", "coupon=5", "yield=6", "--press",
        "solve_price"},
       {"C = annual coupon rate / coupons per year = 5 / 2 = 2.5",
        "coupon period 2024-01-15 to 2024-07-15 (30/360): E = 180 days, A = 46 days accrued, "
        "DSC = 134 days to the next coupon; N = 10 coupons left",
        "Accrued interest = C × A / E = 2.5 × 46 / 180 = 0.63889",
        "r = annual yield / (100 × coupons per year) = 6 / (100 × 2) = 0.03",
        "annuity factor = Σ 1 / (1 + r)^(k − 1 + DSC / E), k = 1 … N = 1 / 1.03^(0 + 134 / "
        "180) + 1 / 1.03^(1 + 134 / 180) + <…> + … (4 more) = 8.59488<…>",
        "Clean price per 100 = C × annuity factor + redemption / (1 + r)^(N − 1 + DSC / E) − C "
        "× A / E = 2.5 × 8.59488<…> + 100 / 1.03^(9 + 134 / 180) − 2.5 × 46 / 180 = 95.82192",
        "Dirty price = clean price + accrued interest = 95.82192<…> = 96.46081",
        "Macaulay duration (years) = Σ PV(t) × t / Σ PV(t) / coupons per year = 838.03<…> / "
        "96.46081<…> / 2 = 4.3439",
        "Modified duration (years) = Macaulay duration / (1 + r) = 4.34390<…> / 1.03 = 4.2174",
        "Convexity = Σ PV(t) × t × (t + 1) / Σ PV(t) / (coupons per year × (1 + r))^2 = "
        "8670.96<…> / 96.46081<…> / (2 × 1.03)^2 = 21.1827"}},
      // The yield: the rate that makes the sum the price typed.
      {{"BOND", "settlement=2024-03-01", "maturity=2029-01-15", "coupon=5", "price=95", "--press",
        "solve_yield"},
       {"r = annual yield / (100 × coupons per year) = 6.20307<…> / (100 × 2) = 0.031015<…>",
        "Clean price per 100 = C × annuity factor + <…> − 2.5 × 46 / 180 = 95.00000",
        "Annual yield % = the yield at which the clean price is the price typed, 95 = 6.203071",
        "Dirty price = clean price + accrued interest = 95 + 0.6388888888888888 = 95.63889"}},
      // One coupon left: simple interest.
      {{"BOND", "settlement=2024-03-01", "maturity=2024-07-15", "coupon=5", "yield=6", "--press",
        "solve_price"},
       {"Clean price per 100 = (redemption + C) / (1 + r × DSC / E) − C × A / E, simple "
        "interest over the last period = (100 + 2.5) / (1 + 0.03 × 134 / 180) − 2.5 × 46 / 180 "
        "= 99.62195",
        "Macaulay duration (years) = (DSC / E) / coupons per year = (134 / 180) / 2 = 0.3722"}},
      // No yield gives the price: the worksheet's message.
      {{"BOND", "settlement=2024-03-01", "maturity=2024-07-15", "coupon=5", "price=1000", "--press",
        "solve_yield"},
       {"Accrued interest = C × A / E = 2.5 × 46 / 180 = 0.63889",
        "Annual yield % = the yield at which the clean price is the price typed, 1000 = NaN: No "
        "yield from -90 % to +1000 % a coupon period gives a clean price of 1000.00000 with these "
        "terms."}},
      {{"BOND", "settlement=2029-03-01", "maturity=2029-01-15", "coupon=5", "yield=6", "--press",
        "solve_price"},
       {"No figures: The settlement date (2029-03-01) must come before the maturity date "
        "(2029-01-15)."}},

      // The keys that solve any field: the one equation, and whether the window balances it.
      {{"BREAK_EVEN", "fixed_cost=3000", "variable_cost=15", "price=25", "--press",
        "solve_quantity"},
       {"profit = quantity × (price per unit − variable cost per unit) − fixed costs = 300 × (25 "
        "− 15) − 3000 = 0.00, as the window shows: 0 (empty)"}},
      {{"BREAK_EVEN", "fixed_cost=3000", "variable_cost=25", "price=25", "--press",
        "solve_quantity"},
       {"Quantity (units) shows NaN: The price equals the variable cost: each unit adds nothing, "
        "so no quantity reaches the profit !!!"}},
      {{"PERCENT_CHANGE", "old=100", "new=200", "periods=7", "--press", "solve_pct"},
       {"new value = old value × (1 + change per period % / 100)^periods = 100 × (1 + "
        "10.40895<…> / 100)^7 = 200.00, as the window shows: 200"}},
      {{"PROFIT_MARGIN", "cost=15", "margin=40", "--press", "solve_price"},
       {"margin % = (price − cost) / price × 100 = (25 − 15) / 25 × 100 = 40.0000, as the window "
        "shows: 40",
        "markup % = (price − cost) / cost × 100 = (25 − 15) / 15 × 100 = 66.6667; the field is "
        "empty"}},
      {{"PROFIT_MARGIN", "cost=15", "price=0", "--press", "solve_margin"},
       {"margin % = NaN: With a price of zero there is no margin !!!"}},
      {{"ICONV", "nominal=6", "c_y=12", "--press", "solve_effective"},
       {"Effective annual rate % = ((1 + nominal / (100 × C/Y))^C/Y − 1) × 100 = ((1 + 6 / (100 "
        "× 12))^12 − 1) × 100 = 6.1678, as the window shows: 6.1678"}},
      {{"ICONV", "effective=6", "c_y=continuous", "--press", "solve_nominal"},
       {"Effective annual rate % = (e^(nominal / 100) − 1) × 100, compounded continuously = "
        "(e^(5.82689<…> / 100) − 1) × 100 = 6.0000, as the window shows: 6"}},
      {{"ICONV", "effective=6", "c_y=0", "--press", "solve_nominal"},
       {"No figures: Compounding periods per year must be a natural number of at least 1, or "
        "continuous !!!"}},
  };
  return examples;
}

// Each example is run twice. The explained output must start with exactly the plain output, and
// its remainder must contain every expected line in the listed order. Other lines may come between
// them, so an example lists only the lines it checks.
TEST(WorksheetExplainTest, EachWorksheetExplainsAWorkedExample) {
  for (const WorkedExample& example : Examples()) {
    std::string name;
    for (const std::string& arg : example.args) name += arg + " ";
    // The joined arguments label any failure with the example that caused it.
    SCOPED_TRACE(name);
    std::vector<std::string> args = example.args;
    const CalcRun plain = Calc(args);
    args.push_back("--explain");
    const CalcRun run = Calc(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // ASSERT ends the whole test at the first example that fails this check, since the split of
    // the explanation below depends on the plain output being its prefix.
    ASSERT_EQ(run.out.substr(0, plain.out.size()), plain.out);
    const std::vector<std::string> lines = Lines(run.out.substr(plain.out.size()));
    auto next = lines.begin();
    for (const std::string& expected : example.shown) {
      // The search starts where the previous match left off, so expected lines must appear in
      // order.
      next = std::find_if(next, lines.end(),
                          [&](const std::string& line) { return Matches(line, expected); });
      if (next == lines.end()) {
        // After the first missing line the rest of this example is not searched. The full output
        // is printed to show what was produced instead.
        ADD_FAILURE() << "missing or out of order: " << expected << "\nin:\n" << run.out;
        break;
      }
      // Moving past the matched line stops one output line from satisfying two expected entries.
      ++next;
    }
  }
}

// --- The sums shown, evaluated again ----------------------------------------------

std::string Ascii(std::string text) {
  // Each Unicode minus sign (U+2212) becomes an ASCII hyphen. Exact can then parse figures such as
  // "−1000", and SumOf can split terms on " - ".
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\u2212", "-"}}) {
    // The search restarts from the beginning after each replacement. This always ends, because the
    // hyphen put in never contains the sign being searched for.
    for (std::size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, from.size(), to);
  }
  return text;
}

// "a / g^t" or "a / g^(d / 365)" or "a", the sign taken from before it.
Exact Term(const std::string& text) {
  // A term with no " / " is a bare amount, such as a flow at t = 0.
  const std::size_t slash = text.find(" / ");
  if (slash == std::string::npos) return Exact(text);
  const Exact amount(text.substr(0, slash));
  const std::string power = text.substr(slash + 3);
  const std::size_t caret = power.find('^');
  const Exact base(power.substr(0, caret));
  // Example "500 / 1.1^(182 / 365)": amount 500, base 1.1, exponent text "(182 / 365)", so years =
  // 182 / 365 and the term is 500 / 1.1^0.4986.
  std::string exponent = power.substr(caret + 1);
  Exact years;
  if (exponent.starts_with("(")) {
    const std::size_t over = exponent.find(" / ");
    // The second substr begins after " / " and stops one character short of the end, which drops
    // the closing parenthesis: with "(182 / 365)", `over` is 4 and the call takes 3 characters
    // starting at 7, giving "365".
    years = Exact(exponent.substr(1, over - 1)) /
            Exact(exponent.substr(over + 3, exponent.size() - over - 4));
  } else {
    years = Exact(exponent);
  }
  // The power is computed at 50 digits, so the check does not repeat any double rounding that the
  // calculator may have done.
  return amount / boost::multiprecision::pow(base, years);
}

// The sum in "… = SUM = figure", after `equals` signs.
Exact SumOf(const std::string& line, int equals) {
  // `equals` says how many " = " come before the sum. An NPV line gives the formula first and
  // skips 2; a root line "NPV at IRR … % = SUM = 0.00" skips 1. The sum ends at the last " = ",
  // before the figure.
  const std::string text = Ascii(line);
  std::size_t start = 0;
  for (int k = 0; k < equals; ++k) start = text.find(" = ", start) + 3;
  // A formula such as "Σ CFt / (1 + r)^t" lies before `start`, so its " / " and " + " never reach
  // the term parser.
  const std::string sum = text.substr(start, text.rfind(" = ") - start);
  Exact total = 0;
  std::size_t at = 0;
  int sign = 1;
  while (true) {
    // Terms are split at whichever of " + " or " - " comes first. A leading minus has no space
    // after it, so it stays part of the first amount.
    const std::size_t plus = sum.find(" + ", at), minus = sum.find(" - ", at);
    // When neither separator remains, both finds return npos, and the substr below takes the final
    // term to the end.
    const std::size_t end = std::min(plus, minus);
    total += sign * Term(sum.substr(at, end - at));
    if (end == std::string::npos) break;
    // The separator just found gives the sign of the next term. Example "-100 + 230 / 1.12^1 - 132
    // / 1.12^2" sums to -100 + 205.357 - 105.230 = 0.127.
    sign = end == plus ? 1 : -1;
    at = end + 3;
  }
  return total;
}

// Rounded half up at two decimals, as the money fields show it.
std::string Cents(const Exact& value) {
  // The magnitude is rounded half up, so ties move away from zero: -21.045 becomes 2105 cents,
  // printed "-21.05".
  const Exact cents =
      boost::multiprecision::floor(boost::multiprecision::abs(value) * 100 + Exact("0.5"));
  std::string text = std::to_string(cents.convert_to<std::int64_t>());
  while (text.size() < 3) text.insert(0, "0");
  text.insert(text.size() - 2, ".");
  // A value that rounds to zero cents, such as -0.004, prints "0.00" with no minus sign.
  return (value < 0 && cents != 0 ? "-" : "") + text;
}

std::string FigureOf(const std::string& line) {
  // The figure is the text after the last " = ". It is changed to ASCII so that a shown "−21.04"
  // compares equal to Cents' "-21.04".
  return Ascii(line.substr(line.rfind(" = ") + 3));
}

// Flows and rates as a user types them; every NPV sum the explanation shows,
// at the rate and at each IRR, comes to the figure it shows.
TEST(WorksheetExplainTest, TheSumsShownComeToTheFiguresShown) {
  // A fixed seed means every run of the test checks the same inputs, so a failure can be
  // reproduced.
  std::mt19937_64 engine(20261218);
  const auto uniform = [&](double low, double high) {
    // The top 53 bits of each 64-bit draw, scaled by 2^-53, give a double in [0, 1), which is then
    // stretched to [low, high).
    return low + std::ldexp(static_cast<double>(engine() >> 11), -53) * (high - low);
  };
  const auto decimal = [](double value, int decimals) {
    char text[64];
    // The value is printed in fixed point with exactly `decimals` places, the way a user would
    // type it.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text);
  };
  int sums = 0;
  for (int n = 0; n < 150; ++n) {
    // Every third run uses dated flows, so both worksheets are covered.
    const bool dated = n % 3 == 2;
    // Between 2 and 8 flows.
    const int count = 2 + static_cast<int>(engine() % 7);
    std::string flows;
    for (int k = 0; k < count; ++k) {
      // The first flow is a cost and the rest are receipts, but each sign is flipped one time in
      // five. Some lists therefore never change sign, and others change sign several times and may
      // have more than one root.
      const double amount = (k == 0 ? -1 : 1) * uniform(0, 5000) * (engine() % 5 == 0 ? -1 : 1);
      if (dated) {
        // Days stop at 28 so every month has the date. The year is 2020 + k, so the dated flows
        // come in increasing order, one per year.
        const int day = 1 + static_cast<int>(engine() % 28),
                  month = 1 + static_cast<int>(engine() % 12);
        flows += std::to_string(2020 + k) + "-" + (month < 10 ? "0" : "") + std::to_string(month) +
                 "-" + (day < 10 ? "0" : "") + std::to_string(day) + " ";
      }
      flows += decimal(amount, 2) + ";";
    }
    // Rates fall between -40 and 60 and are typed with 0 to 3 decimals.
    const std::string rate = decimal(uniform(-40, 60), static_cast<int>(engine() % 4));
    const CalcRun run = Calc(
        {dated ? "DATED_CASH_FLOWS" : "CASH_FLOWS", "rate=" + rate, "flows=" + flows, "--explain"});
    ASSERT_EQ(run.status, 0) << run.err;
    // "Net present value = Σ CFt / (1 + r)^t = SUM = figure", "NPV at IRR 10.0000 % = SUM = 0.00".
    const std::string npvLine = dated ? "XNPV = " : "Net present value = ";
    const std::string rootLine = dated ? "XNPV at XIRR " : "NPV at IRR ";
    // The field line of the plain output, which gives the figure the window shows for the NPV.
    const std::string field = dated ? "XNPV (1583): " : "Net present value (1565): ";
    std::string shownInField, shownInSum;
    // The plain part and the explanation are scanned together, because the field line comes from
    // the plain output.
    for (const std::string& line : Lines(run.out)) {
      SCOPED_TRACE(line);
      if (line.starts_with(field)) shownInField = line.substr(field.size());
      const bool npv = line.starts_with(npvLine);
      if (npv) shownInSum = FigureOf(line);
      if (npv || line.starts_with(rootLine)) {
        // The sum is recomputed at 50 digits and rounded to cents; it must give the figure printed
        // after it. This holds at the discount rate and at every root, where the figure is 0.00.
        EXPECT_EQ(Cents(SumOf(line, npv ? 2 : 1)), FigureOf(line)) << flows << " at " << rate;
        ++sums;
      }
    }
    // The figure that ends the explained NPV line must be the same text as the field's figure.
    EXPECT_EQ(shownInSum, shownInField) << flows << " at " << rate;
  }
  // Over 150 runs this demands more than one checked sum per run on average, so the test fails if
  // the line prefixes above stop matching and nothing is checked.
  EXPECT_GT(sums, 200);
}

}  // namespace
}  // namespace vertora
