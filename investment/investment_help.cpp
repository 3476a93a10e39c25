// The manual's words for the investment forms: ROI, EVA, ROCE, ARR,
// discounting and compounding, and the mortgage calculator's three modes.
#include <vector>

#include "investment/investment_forms.h"

namespace vertora {
namespace {

// Shared by the payment, plan and prepaid forms below, so all three describe the loan amount in
// the same words; the plan form's periods use their own text because they add a limit.
constexpr std::string_view kMortgageAmount = "the amount borrowed (the principal)";
// Rate per period, not per year: a yearly 6 % paid monthly is 6 / 12 = 0.5, the rate the mortgage
// examples below use. The forms take the input as it stands and do no conversion.
constexpr std::string_view kPeriodRate =
    "the interest rate of one period in percent: the yearly rate divided by 12 for monthly "
    "payments";
// 360 is 30 years of 12 monthly payments, the term the payment and prepaid examples use.
constexpr std::string_view kPeriods = "the number of payment periods: 360 for 30 years monthly";

// Built once, on the first call, as a function-local static, so every span handed out points into
// the same vector. Each entry pairs a form's class name with its description, a text for each
// input, input values for an example and the result texts those values give.
const std::vector<FormHelp>& Help() {
  // The example results agree with the formulas in investment_returns.cpp and mortgage.cpp. ROI:
  // 150 / 1200 * 100 = 12.5, four decimals "12.5000". EVA: 120 - (9 / 100) * 1000 = 30, six
  // decimals. ROCE: 180 / 1500 * 100 = 12. ARR: ((1600 - 1000) / 5) / (500 + 100) * 100 = 120 /
  // 600 * 100 = 20. Discounting: 1210 / 1.1^2 = 1000. Compounding: 1000 * 1.1^2 = 1210. The
  // payment plan lists no result because its form has none; its plan opens in the report window.
  static const std::vector<FormHelp> help = {
      {"ROI_6_1",
       "Return on investment (ROI): the profit an investment brought per 100 invested. It "
       "compares investments of different sizes, but not of different lengths.",
       {{"investment_profit",
         "the profit (gain less costs) the investment brought; a loss is "
         "negative"},
        {"total_invested", "the total amount invested"}},
       {},
       {{"investment_profit", "150"}, {"total_invested", "1200"}},
       "ok",
       {{"roi_pct", "12.5000"}}},
      {"EVA_6_2",
       "Economic value added (EVA): the profit left after charging the cost of all the capital "
       "invested, owners' capital included. A positive EVA means the enterprise earns more than "
       "its capital costs.",
       {{"net_profit",
         "the net operating profit after tax (NOPAT) of the period, from the "
         "income statement"},
        {"invested_capital", "the capital invested: equity plus interest-bearing debt"},
        {"cost_of_capital_pct",
         "the weighted average cost of capital in percent (see the cost "
         "of capital form)"}},
       {},
       {{"net_profit", "120"}, {"invested_capital", "1000"}, {"cost_of_capital_pct", "9"}},
       "ok",
       {{"eva", "30.000000"}}},
      {"ROCE_6_3",
       "Return on capital employed (ROCE): the operating profit earned per 100 of the long-term "
       "capital the business uses, before interest and tax, so that enterprises financed "
       "differently compare.",
       {{"ebit",
         "the earnings before interest and taxes (operating profit), from the income "
         "statement"},
        {"capital_employed",
         "the capital employed: total assets less current liabilities "
         "(equity plus non-current liabilities)"}},
       {},
       {{"ebit", "180"}, {"capital_employed", "1500"}},
       "ok",
       {{"roce_pct", "12.00"}}},
      {"ARR_6_4",
       "The accounting rate of return (ARR): the average yearly accounting profit of an "
       "investment divided by the average capital tied up in it, half the sum invested plus "
       "half its liquidation (residual) value.",
       {{"investment_income",
         "the income the investment brings over all its periods, before "
         "the sum invested is taken off"},
        {"total_invested", "the sum invested"},
        {"liquidation_cost",
         "the liquidation (residual) value at the end; 0 when there is "
         "none"},
        {"periods", "the number of periods (years) the investment lasts"}},
       {},
       {{"investment_income", "1600"},
        {"total_invested", "1000"},
        {"liquidation_cost", "200"},
        {"periods", "5"}},
       "ok",
       {{"arr_pct", "20.000000"}}},
      {"DISCOUNTING_6_5",
       "Discounting: the present value of an amount received after a number of periods, at a "
       "discount rate per period compounded each period.",
       {{"value_to_discount", "the future amount"},
        {"discount_rate_pct", "the discount rate of one period in percent"},
        {"periods", "the number of periods until the amount is received"}},
       {},
       {{"value_to_discount", "1210"}, {"discount_rate_pct", "10"}, {"periods", "2"}},
       "ok",
       {{"discounted_value", "1000.00"}}},
      {"COMPOUNDING_6_6",
       "Compounding: the future value of an amount invested now, at an interest rate per "
       "period, the interest added to the capital each period.",
       {{"current_value", "the amount invested now"},
        {"interest_rate_pct", "the interest rate of one period in percent"},
        {"periods", "the number of periods"}},
       {},
       {{"current_value", "1000"}, {"interest_rate_pct", "10"}, {"periods", "2"}},
       "ok",
       {{"compounded_value", "1210.00"}}},
      {"PASKOLOS_6_7",
       "The mortgage calculator: the equal payment per period (an annuity) that repays a loan "
       "with its interest over a number of periods.",
       {{"mortgage_amount", kMortgageAmount},
        {"interest_rate_pct", kPeriodRate},
        {"periods", kPeriods}},
       {},
       {{"mortgage_amount", "200000"}, {"interest_rate_pct", "0.5"}, {"periods", "360"}},
       "ok",
       {{"period_payment", "1199.10"}}},
      {"PASKOLOS_GRAF_6_7",
       "The mortgage payment plan: a report of every period of an annuity loan, with the "
       "payment, the interest, the principal repaid and the balance left. The plan opens in a "
       "report window to save, print or open as a table and a chart.",
       {{"mortgage_amount", kMortgageAmount},
        {"interest_rate_pct", kPeriodRate},
        {"periods", "the number of payment periods, at most 10000"}},
       {},
       {{"mortgage_amount", "1000"}, {"interest_rate_pct", "1"}, {"periods", "12"}},
       "ok",
       {}},
      {"PASKOLOS_DALINAI_APMOKETOS_6_7",
       "The prepaid mortgage calculator: the balance still owed on an annuity loan after a "
       "number of its equal payments have been made.",
       {{"mortgage_amount", kMortgageAmount},
        {"interest_rate_pct", kPeriodRate},
        {"periods", kPeriods},
        {"payments_made", "the number of payments made so far"}},
       {},
       {{"mortgage_amount", "200000"},
        {"interest_rate_pct", "0.5"},
        {"periods", "360"},
        {"payments_made", "120"}},
       "ok",
       {{"balance_after_payments", "167371.45"}}},
  };
  // Returns a reference to the static, which lives until the program ends.
  return help;
}

}  // namespace

// The span only views the static vector, so it stays valid for the whole run. It covers the
// investment forms and the mortgage forms together.
std::span<const FormHelp> InvestmentHelp() {
  return Help();
}

}  // namespace vertora
