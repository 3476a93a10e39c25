// The manual's words for the financial calculator's worksheets. Their
// results come out of one computation (a solver, a schedule), so each
// result says here what it is and how it is found.
#include <vector>

#include "finance/financial_forms.h"

namespace vertora {
namespace {

// Shared by BOND's next_coupon and previous_coupon results, which come out of one date search, so
// both carry the same words.
constexpr std::string_view kCouponDates =
    "the next coupon date on or after the settlement date, and the one before it";

// The first group: TVM, ICONV, CASH_FLOWS and DATED_CASH_FLOWS. Each entry lists, in order, the
// worksheet's class name, its description, words for each input, words for each result, an
// example's inputs, the key the example presses, and figures the example shows. A worksheet
// computed by a single press uses "ok".
const std::vector<FormHelp>& TimeValueAndFlows() {
  // This is a function-local static, built on the first call and returned on every later one. TVM
  // example traced: r = 6/12/100 = 0.005 and 1.005³⁶⁰ ≈ 6.0226. So PMT = −200000·6.0226·0.005 /
  // 5.0226 ≈ −1199.10, negative because it is money paid out.
  static const std::vector<FormHelp> help = {
      {"TVM",
       "Time value of money: the five keys of a financial calculator. Type four of the number "
       "of payments, the annual rate, the present value, the payment and the future value, and "
       "press the key of the fifth; the answer is written into its field, so solves chain. "
       "Money received is positive, money paid out negative.",
       {{"n", "the number of payments (periods), e.g. 360 for 30 years paid monthly"},
        {"i",
         "the nominal annual interest rate in percent (12 × the monthly rate for monthly "
         "payments)"},
        {"pv", "the present value: the amount lent or borrowed now"},
        {"pmt", "the payment made each period"},
        {"fv", "the future value left after the last payment (0 for a loan paid off)"},
        {"p_y", "how many payments a year; empty for 12"},
        {"c_y", "how many times a year interest is compounded; empty for the payments per year"},
        {"timing",
         "whether payments fall at the end (ordinary annuity) or the beginning "
         "(annuity due) of each period"}},
       {{"n",
         "the n that solves PV·(1+r)ⁿ + PMT·(1 + r·b)·((1+r)ⁿ − 1)/r + FV = 0, r the rate "
         "per payment period, b 1 for payments at the beginning, else 0"},
        {"i",
         "the annual rate that solves the same equation, found within a bracket; the rate "
         "per period r is (1 + I/Y/(100·C/Y))^(C/Y / P/Y) − 1"},
        {"pv", "PV = −(FV + PMT·(1 + r·b)·((1+r)ⁿ − 1)/r) / (1+r)ⁿ"},
        {"pmt", "PMT = −(PV·(1+r)ⁿ + FV)·r / ((1 + r·b)·((1+r)ⁿ − 1))"},
        {"fv", "FV = −(PV·(1+r)ⁿ + PMT·(1 + r·b)·((1+r)ⁿ − 1)/r)"}},
       {{"n", "360"}, {"i", "6"}, {"pv", "200000"}, {"fv", "0"}},
       "solve_pmt",
       {{"pmt", "-1199.10"}}},
      {"ICONV",
       "Interest rate conversion: the effective annual rate of a nominal rate compounded a "
       "number of times a year (or continuously), and back.",
       {{"nominal", "the nominal (quoted) annual rate in percent"},
        {"effective",
         "the effective annual rate in percent: what a year's compounding "
         "actually earns"},
        {"c_y", "the compounding periods a year (12 for monthly), or continuous"}},
       {{"effective",
         "EFF = (1 + NOM/(100·m))^m − 1, in percent; e^(NOM/100) − 1 when "
         "continuous"},
        {"nominal",
         "NOM = m·((1 + EFF/100)^(1/m) − 1), in percent; ln(1 + EFF/100) when "
         "continuous"}},
       {{"nominal", "12"}, {"c_y", "12"}},
       "solve_effective",
       {{"effective", "12.6825"}}},
      {"CASH_FLOWS",
       "The investment appraisal of a series of cash flows one period apart: net present and "
       "future value, every internal rate of return, the modified IRR, simple and discounted "
       "payback and the profitability index. CF0, the first flow, falls now and is not "
       "discounted.",
       {{"rate", "the discount rate (required return) per period, percent"},
        {"flows",
         "the cash flows, CF0 first: an investment is negative, what it brings in "
         "positive; 500*3 stands for three flows of 500"},
        {"finance_rate",
         "the rate at which the negative flows are financed, for the MIRR; "
         "empty for the discount rate"},
        {"reinvest_rate",
         "the rate at which the positive flows are reinvested, for the MIRR; "
         "empty for the discount rate"}},
       {{"npv", "NPV = Σ CFₜ / (1 + r)ᵗ, t = 0 … N"},
        {"nfv", "NFV = NPV·(1 + r)ᴺ"},
        {"irr", "the rate at which NPV = 0 nearest the discount rate; a note gives the others"},
        {"irr_all",
         "every rate at which NPV = 0 (a series whose sign changes more than once "
         "may have several, or none)"},
        {"mirr",
         "MIRR = (FV of the positive flows at the reinvestment rate / −PV of the "
         "negative flows at the finance rate)^(1/N) − 1"},
        {"pb",
         "the period in which the running sum of the flows turns from negative to ≥ 0, "
         "counted within the period; never when it stays negative"},
        {"dpb", "the same on the discounted flows CFₜ / (1 + r)ᵗ"},
        {"pi", "PI = PV of the flows after CF0 / −CF0"}},
       {{"rate", "10"}, {"flows", "-1000;500*3"}},
       "ok",
       {{"npv", "243.43"},
        {"irr", "23.3752"},
        {"mirr", "18.2858"},
        {"pb", "2.0000"},
        {"dpb", "2.3520"},
        {"pi", "1.2434"}}},
      {"DATED_CASH_FLOWS",
       "Net present value and internal rate of return of cash flows on any dates (XNPV, XIRR): "
       "each flow is discounted by the years from the first date, counted as actual days over "
       "365.",
       {{"rate", "the annual discount rate in percent"},
        {"flows",
         "one flow a line: its date YYYY-MM-DD and its amount, the investment "
         "negative"}},
       {{"xnpv", "XNPV = Σ CFₖ / (1 + r)^((dₖ − d₀)/365)"},
        {"xirr", "the annual rate at which XNPV = 0 nearest the discount rate"},
        {"xirr_all", "every rate at which XNPV = 0"},
        {"days", "the days from the first date to the last"}},
       {{"rate", "10"}, {"flows", "2026-01-01 -1000\n2027-01-01 1100"}},
       "ok",
       {{"xnpv", "0.00"}, {"xirr", "10.0000"}, {"days", "365"}}},
  };
  // ICONV example: 1.01¹² − 1 ≈ 0.126825, shown as 12.6825; continuous compounding would give
  // e^0.12 − 1 ≈ 12.7497. CASH_FLOWS at 10%: NPV = −1000 + 500·2.48685 ≈ 243.43, PI = 1243.43/1000
  // ≈ 1.2434, and MIRR = (500·3.31/1000)^(1/3) − 1 ≈ 18.29%. The running sum −1000, −500, 0
  // reaches 0 exactly at the end of period 2, so the payback is 2.0000. The discounted flows
  // 454.55, 413.22 and 375.66 leave 132.23 after two periods, and 132.23/375.66 ≈ 0.352 gives
  // 2.3520. In DATED_CASH_FLOWS, 1100 one 365-day year later discounts at 10% to exactly 1000, so
  // XNPV is 0 and XIRR is 10.
  return help;
}

// The second group: LOAN_PLANNER, DEPRECIATION, BOND and DATE. Their results come out of a
// schedule, a plan or date arithmetic rather than a single formula.
const std::vector<FormHelp>& SchedulesAndDates() {
  // LOAN_PLANNER's example is TVM's loan worked to the cent, so its payment matches TVM's PMT.
  // Total interest traced: 359·1199.10 + 1200.14 = 431677.04 paid, less the 200000 borrowed, is
  // 231677.04. The last payment is 1.04 higher because it settles what rounding every payment to
  // the cent left over.
  static const std::vector<FormHelp> help = {
      {"LOAN_PLANNER",
       "The loan planner: a loan's schedule to the cent, annuity (equal payments) or linear "
       "(equal principal), with optional extra repayments that shorten the term or lower the "
       "payment. The schedule opens as a table and a chart.",
       {{"amount", "the amount borrowed"},
        {"rate", "the nominal annual interest rate in percent"},
        {"payments", "the number of payments, 1 to 10000"},
        {"per_year", "payments a year: 12 monthly, 1, 2, 4, 26 fortnightly or 52 weekly"},
        {"type", "annuity (equal payments) or linear (equal principal parts, falling payments)"},
        {"first_date", "the date of the first payment, for a dated schedule; empty for none"},
        {"extra",
         "extra repayments: 12:5000 pays 5000 more with payment 12, 13-24:100 pays 100 "
         "more with each of payments 13 to 24"},
        {"extra_effect",
         "whether extra repayments shorten the term or lower the payments "
         "left"}},
       {{"payment",
         "the regular payment, rounded to the cent: A·r / (1 − (1 + r)⁻ⁿ) for an "
         "annuity, r the rate per payment; the first payment for a linear loan"},
        {"last_payment", "the last payment, which settles what the rounding left"},
        {"count", "the number of payments the loan takes, extras allowed for"},
        {"total_interest", "the sum of the interest parts of every payment"},
        {"total_paid", "the amount plus the total interest"},
        {"payoff_date", "the date of the last payment, when the first is given"},
        {"interest_saved", "the interest without the extras less the interest with them"}},
       {{"amount", "200000"}, {"rate", "6"}, {"payments", "360"}},
       "ok",
       {{"payment", "1199.10"}, {"last_payment", "1200.14"}, {"total_interest", "231677.04"}}},
      {"DEPRECIATION",
       "A depreciation plan for a fixed asset by one of five methods: straight line, "
       "sum-of-the-years' digits, declining balance, declining balance switching to straight "
       "line, or units of production. The plan opens as a table and a chart.",
       {{"cost", "the asset's cost (purchase price and the costs of bringing it into use)"},
        {"salvage", "the residual value expected at the end of its life"},
        {"life", "the useful life in years"},
        {"method",
         "sl straight line, syd sum-of-the-years' digits, ddb declining balance, "
         "ddb_sl declining balance switching to straight line, units units of "
         "production"},
        {"factor", "the declining-balance factor: 2 for double declining; empty for 2"},
        {"first_year_months", "the months the asset is used in its first year; empty for 12"},
        {"units_total", "for units of production: the units the asset will make in its life"},
        {"units_per_year", "for units of production: the units made each year, in order"}},
       {{"first_year",
         "the first year's depreciation: (cost − salvage)/life by straight line; "
         "(cost − salvage)·life/(life·(life+1)/2) by the years' digits; "
         "cost·factor/life by declining balance"},
        {"total", "the depreciation over the whole plan: cost − salvage"}},
       {{"cost", "2400"}, {"salvage", "300"}, {"life", "10"}, {"method", "sl"}},
       "ok",
       {{"first_year", "210.00"}, {"total", "2100.00"}}},
      {"BOND",
       "A coupon bond between coupon dates: its clean and dirty price from a yield, or its "
       "yield from a price, with the accrued interest, durations, convexity and coupon dates. "
       "Prices are per 100 of face value.",
       {{"settlement", "the date the bond is bought (settled)"},
        {"maturity", "the date the bond is redeemed"},
        {"coupon", "the annual coupon rate in percent of face value"},
        {"yield", "the annual yield to maturity in percent"},
        {"price", "the clean price per 100 of face value (without accrued interest)"},
        {"redemption", "what the bond repays per 100 at maturity; empty for 100"},
        {"frequency", "coupons a year: 2, 1 or 4"},
        {"basis", "how days are counted between dates"}},
       {{"price",
         "the present value of the coupons and redemption at the yield, less the "
         "accrued interest"},
        {"yield", "the yield at which that price equals the price given"},
        {"accrued",
         "the coupon earned since the previous coupon date: coupon/frequency × "
         "days accrued / days in the coupon period"},
        {"dirty", "the clean price plus the accrued interest: what the buyer pays"},
        {"macaulay", "the weighted mean time to the bond's cash flows, in years"},
        {"modified",
         "the Macaulay duration / (1 + yield/frequency): the price's relative "
         "change per unit of yield"},
        {"convexity", "the second-order change of the price with the yield"},
        {"days_accrued", "the days from the previous coupon to settlement"},
        {"days_to_next", "the days from settlement to the next coupon"},
        {"coupons_left", "the coupons still to be paid"},
        {"next_coupon", kCouponDates},
        {"previous_coupon", kCouponDates}},
       {{"settlement", "2008-02-15"},
        {"maturity", "2017-11-15"},
        {"coupon", "5.75"},
        {"yield", "6.5"}},
       "solve_price",
       {{"price", "94.63436"},
        {"accrued", "1.43750"},
        {"dirty", "96.07186"},
        {"next_coupon", "2008-05-15"}}},
      {"DATE",
       "Days between two dates, counted as actual days or by the 30/360 rule, and a date plus "
       "or minus a number of days, with the weekday of each date.",
       {{"date1", "the first date"},
        {"date2", "the second date"},
        {"days", "the days from the first date to the second; negative for an earlier date"},
        {"basis", "actual days, or 30/360 (every month counted as 30 days)"}},
       {{"days", "the days from the first date to the second on the basis chosen"},
        {"date2", "the first date plus the days"},
        {"date1", "the second date less the days"},
        {"weekday1", "the weekday of the first date"},
        {"weekday2", "the weekday of the second date"}},
       {{"date1", "2026-01-01"}, {"date2", "2026-12-31"}},
       "solve_days",
       {{"days", "364"}, {"weekday1", "Thursday"}, {"weekday2", "Thursday"}}},
  };
  // DEPRECIATION by straight line: (2400 − 300)/10 = 210.00 a year, and the total is cost −
  // salvage = 2100.00. The same asset by the years' digits starts at 2100·10/55 ≈ 381.82, and by
  // double declining balance at 2400·2/10 = 480. BOND's dirty price is clean plus accrued:
  // 94.63436 + 1.43750 = 96.07186. DATE counts 364 actual days in its example.
  return help;
}

// The third group: STATISTICS, PROFIT_MARGIN, PERCENT_CHANGE and BREAK_EVEN. Their keys each solve
// one field from the others, except STATISTICS, which computes everything with "ok".
const std::vector<FormHelp>& FiguresAndKeys() {
  // STATISTICS example: the pairs (1,2), (2,4) and (3,6) lie on y = 2x. The straight-line fit
  // therefore has b = 2 and a = 0, and predicts 2·4 = 8 at x_new 4. n counts the three pairs, with
  // x̄ = 2 and ȳ = 4.
  static const std::vector<FormHelp> help = {
      {"STATISTICS",
       "Statistics of one list of figures, or of x,y pairs with a regression: means, sample and "
       "population standard deviations, sums, and the straight-line, logarithmic, exponential "
       "or power fit with its correlation, and predictions from it.",
       {{"data",
         "the figures, one an entry, or x,y pairs; two columns pasted from a "
         "spreadsheet also do"},
        {"model", "lin y = a + b·x, ln y = a + b·ln x, exp y = a·e^(b·x), pwr y = a·x^b"},
        {"x_new", "an x whose y the fit should predict; empty for none"},
        {"y_new", "a y whose x the fit should predict; empty for none"}},
       {{"n", "the number of entries"},
        {"mean_x", "x̄ = Σx / n"},
        {"sd_x", "the sample standard deviation √(Σ(x − x̄)² / (n − 1))"},
        {"sigma_x", "the population standard deviation √(Σ(x − x̄)² / n)"},
        {"sum_x", "Σx"},
        {"sum_x2", "Σx²"},
        {"mean_y", "ȳ = Σy / n"},
        {"sd_y", "√(Σ(y − ȳ)² / (n − 1))"},
        {"sigma_y", "√(Σ(y − ȳ)² / n)"},
        {"sum_y", "Σy"},
        {"sum_y2", "Σy²"},
        {"a", "the fit's constant, by least squares on the model's transformed data"},
        {"b", "the fit's slope (or exponent), by least squares on the same"},
        {"r", "the correlation coefficient of the transformed data"},
        {"r2", "r²: the share of the variance the fit explains"},
        {"y_predicted", "the model's y at the x given"},
        {"x_predicted", "the model's x at the y given"}},
       {{"data", "1,2; 2,4; 3,6"}, {"model", "lin"}, {"x_new", "4"}},
       "ok",
       {{"n", "3"}, {"b", "2.0000"}, {"y_predicted", "8.0000"}}},
      {"PROFIT_MARGIN",
       "Profit margin and markup: the margin is the profit as a percentage of the price, the "
       "markup the profit as a percentage of the cost. Type two of cost, price and margin (or "
       "markup) and press the key of the third.",
       {{"cost", "the cost of the item"},
        {"price", "its selling price"},
        {"margin", "the margin in percent of the price"},
        {"markup", "the markup in percent of the cost"}},
       {{"cost", "cost = price·(1 − margin/100), or price / (1 + markup/100)"},
        {"price", "price = cost / (1 − margin/100), or cost·(1 + markup/100)"},
        {"margin", "margin = (price − cost) / price × 100"},
        {"markup", "markup = (price − cost) / cost × 100"}},
       {{"cost", "75"}, {"price", "100"}},
       "solve_margin",
       {{"margin", "25.0000"}}},
      {"PERCENT_CHANGE",
       "Percent change and compound growth: an old value, a new value, the change per period "
       "and the number of periods; type three and press the key of the fourth. Without periods "
       "it is a plain percent change.",
       {{"old", "the value at the start"},
        {"new", "the value at the end"},
        {"pct", "the change per period in percent"},
        {"periods", "the number of periods the change compounds over; empty for 1"}},
       {{"old", "old = new / (1 + pct/100)^periods"},
        {"new", "new = old·(1 + pct/100)^periods"},
        {"pct", "pct = ((new/old)^(1/periods) − 1) × 100"},
        {"periods", "periods = ln(new/old) / ln(1 + pct/100)"}},
       {{"old", "100"}, {"new", "121"}, {"periods", "2"}},
       "solve_pct",
       {{"pct", "10.0000"}}},
      {"BREAK_EVEN",
       "Break-even and profit for a quantity: profit = (price − variable cost) × quantity − "
       "fixed costs. Type four of the five figures and press the key of the fifth; a profit of "
       "0 gives the break-even point.",
       {{"fixed_cost", "the fixed costs of the period"},
        {"variable_cost", "the variable cost of one unit"},
        {"price", "the selling price of one unit"},
        {"profit", "the profit wanted; empty for 0, the break-even point"},
        {"quantity", "the units sold"}},
       {{"fixed_cost", "FC = (P − VC)·Q − profit"},
        {"variable_cost", "VC = P − (FC + profit)/Q"},
        {"price", "P = VC + (FC + profit)/Q"},
        {"profit", "profit = (P − VC)·Q − FC"},
        {"quantity", "Q = (FC + profit) / (P − VC)"}},
       {{"fixed_cost", "3000"}, {"variable_cost", "15"}, {"price", "25"}, {"profit", "0"}},
       "solve_quantity",
       {{"quantity", "300.0000"}}},
  };
  // PROFIT_MARGIN: (100 − 75)/100 × 100 = 25; the markup on the same figures would be 25/75 ≈
  // 33.33. PERCENT_CHANGE: (121/100)^(1/2) − 1 = 0.1, so 10 per period, and ln(1.21)/ln(1.1) = 2
  // recovers the periods. BREAK_EVEN: 3000/(25 − 15) = 300 units at a profit of 0.
  return help;
}

}  // namespace

// Every worksheet's help in one list, the three groups in the order above: twelve entries from TVM
// to BREAK_EVEN.
std::span<const FormHelp> WorksheetHelp() {
  // Built once, by an immediately invoked lambda, into a function-local static. The returned span
  // therefore stays valid for the rest of the program, and later calls neither copy nor rebuild.
  static const std::vector<FormHelp> all = [] {
    std::vector<FormHelp> forms;
    // The groups are concatenated in this order, and the entries are copied into the combined
    // vector. No class name repeats among the twelve entries shown.
    for (const auto* part : {&TimeValueAndFlows(), &SchedulesAndDates(), &FiguresAndKeys()}) {
      forms.insert(forms.end(), part->begin(), part->end());
    }
    return forms;
  }();
  return all;
}

}  // namespace vertora
