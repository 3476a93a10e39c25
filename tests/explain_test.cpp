// vertora-calc --explain on a worked example of every calculator form: the
// run's own output, then each result's formula by name, with the numbers put
// in, and the figure the form shows; a NaN says which guard or message.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/form_formulas.h"
#include "finance/tvm_explain.h"
#include "forms/memory_host.h"
#include "forms/utf.h"
#include "tests/calc_run.h"

namespace vertora {
namespace {

// One calculator form run with --explain: the form's class name, its command-line arguments as one
// string, and the explanation lines that must follow the plain run's output.
struct WorkedExample {
  std::string form;
  // Split at whitespace by Words, so each NAME=TEXT, each --press and each button name becomes a
  // separate argument; a value cannot contain a space.
  std::string fields;              // NAME=TEXT and --press BUTTON, split at spaces
  // Lines must match whole, including the minus sign − and the times sign × in place of ASCII,
  // e.g. "−200", not "-200".
  std::vector<std::string> shown;  // lines of the explanation, in order (the least-squares
                                   // sums are left out: twelve months each)
};

// Checked by hand against the figures; each explanation ends in the figure the form shows.
const std::vector<WorkedExample>& Examples() {
  // Built once on first call and kept for the process. The final figure takes the form's own
  // format, e.g. 1.500000 for a ratio and 37.50 for a percentage. Guard paths are covered too. A
  // zero divisor, as current_liabilities=0, gives "NaN: current liabilities is 0"; non-numeric
  // text such as total_liabilities=x gives the form's own message. tax_pct_for_units=100 makes the
  // share kept after tax 0, and 20000 periods gives no figures. Forms with several buttons press
  // each one, and their explanations are expected in press order.
  static const std::vector<WorkedExample> examples = {
      {"ALTMAN_Z_3",
       "current_assets=500 current_liabilities=300 retained_earnings=-200 "
       "earnings_before_taxes=150 total_equity=600 total_liabilities=400 sales=1200",
       {"total assets = total liabilities + total equity = 400 + 600 = 1000",
        "X1 = (current assets − current liabilities) / total assets = (500 − 300) / 1000 "
        "= 0.2",
        "X2 = retained earnings / total assets = −200 / 1000 = −0.2",
        "X3 = earnings before taxes / total assets = 150 / 1000 = 0.15",
        "X4 = total equity / total liabilities = 600 / 400 = 1.5",
        "Z (service and private enterprises) = 6.56 × X1 + 3.26 × X2 + 6.72 × X3 + 1.05 × "
        "X4 = 6.56 × 0.2 + 3.26 × (−0.2) + 6.72 × 0.15 + 1.05 × 1.5 = 3.243000",
        "X5 = sales / total assets = 1200 / 1000 = 1.2",
        "Z (enterprises not listed) = (0.717 × X1 + 0.847 × X2 + 3.107 × X3 + 0.42 × X4) "
        "+ 0.995 × X5 = (0.717 × 0.2 + 0.847 × (−0.2) + 3.107 × 0.15 + 0.42 × 1.5) + "
        "0.995 × 1.2 = 2.264050",
        "Z (listed enterprises) = (1.4 × X2 + 1.2 × X1 + 3.3 × X3 + 0.6 × X4) + 0.995 × "
        "X5 = (1.4 × (−0.2) + 1.2 × 0.2 + 3.3 × 0.15 + 0.6 × 1.5) + 0.995 × 1.2 = "
        "2.549000"}},
      {"ROA_3_2",
       "net_profit=-15 total_assets=300",
       {"Return on assets % = net profit / total assets × 100 = −15 / 300 × 100 = −5.00"}},
      {"BSR_3_3",
       "total_liabilities=450 total_assets=1200",
       {"Liabilities to assets % = total liabilities / total assets × 100 = 450 / 1200 × "
        "100 = 37.50"}},
      {"ABSOLIUTAUS_MOKUMO_KOEF_3_4",
       "cash=120 current_liabilities=0",
       {"Absolute solvency ratio = cash / current liabilities = NaN: current liabilities "
        "is 0"}},
      {"BTMK_3_5",
       "current_assets=900 current_liabilities=600",
       {"Short-term solvency ratio = current assets / current liabilities = 900 / 600 = "
        "1.500000"}},
      {"ILGALAIKIU_SKOLU_KEOF_3_6",
       "non_current_liabilities=250 total_assets=2000",
       {"Non-current liabilities to assets % = non-current liabilities / total assets × "
        "100 = 250 / 2000 × 100 = 12.50"}},
      {"APYVARTINIO_KAPITALO_KOEF_3_7",
       "current_assets=300 current_liabilities=500 total_assets=1000",
       {"Working capital ratio = (current assets − current liabilities) / total assets = "
        "(300 − 500) / 1000 = −0.200000"}},
      {"APYVARTINIO_KAPITALO_APYV_3_8",
       "current_assets=800 current_liabilities=300 sales=2500",
       {"Working capital turnover = sales / (current assets − current liabilities) = 2500 "
        "/ (800 − 300) = 5.000000"}},
      {"DARBUOTOJU_TEKAMUMAS",
       "employees_hired=12 employees_fired=8 average_employees=160",
       {"Employee turnover = (employees fired + employees hired) / average No. of "
        "employees = (8 + 12) / 160 = 0.125000"}},
      {"DU_ADMINISTRACIJOS_DARBUOTOJAI",
       "administrative_staff=7 non_administrative_staff=63",
       {"Administrative staff ratio = administrative staff / non-administrative staff = 7 "
        "/ 63 = 0.111111"}},
      {"GRYN_PARD_PELNINGUMAS_4_1",
       "net_profit=42.5 sales=850",
       {"Net profit to sales % = net profit / sales × 100 = 42.5 / 850 × 100 = 5.00"}},
      {"GRYNOJO_VEIKL_RENTAB_ROD_4_2",
       "net_profit=-30 total_expenses=1200",
       {"Net profit to expenses % = net profit / total expenses × 100 = −30 / 1200 × 100 "
        "= −2.50"}},
      {"NUOSAVO_KAPITALO_PELNINGUMAS_4_3",
       "net_profit=90 equity=-600",
       {"Return on equity % = net profit / equity × 100 = 90 / (−600) × 100 = −15.00"}},
      {"GRYNOJO_PINIGU_SRAUTO_GRI_IS_PARD_4_4",
       "operating_cash_flow=75 sales=1500",
       {"Cash flow to sales % = operating cash flow / sales × 100 = 75 / 1500 × 100 = "
        "5.00"}},
      {"GRYN_PIN_SR_GRAZA_IS_TT_4_5",
       "operating_cash_flow=-20 current_assets=400",
       {"Cash flow to current assets % = operating cash flow / current assets × 100 = −20 "
        "/ 400 × 100 = −5.00"}},
      {"GRYN_PINIGU_SR_IR_PELNAS_4_6",
       "operating_cash_flow=130 net_profit=100",
       {"Cash flow to net profit % = operating cash flow / net profit × 100 = 130 / 100 × "
        "100 = 130.00"}},
      {"PINIGU_SR_IR_ISLAIDU_ATITIKIMAS_4_7",
       "operating_cash_flow=60 total_liabilities=x",
       {"Cash flow to liabilities % = operating cash flow / total liabilities × 100 = "
        "NaN: Total liabilities must be real possitive number !!!"}},
      {"VISU_ISIP_APM_PINIG_KOEF_4_8",
       "operating_cash_flow=210 total_liabilities=700",
       {"Cash coverage % = operating cash flow / total liabilities × 100 = 210 / 700 × "
        "100 = 30.00"}},
      {"LUZIO_TASKAS_5_1",
       "unit_variable_cost=15 units=300 fixed_cost=3000 unit_price=25 "
       "unit_variable_cost_for_sales=15 fixed_cost_for_sales=3000 --press ok --press "
       "ok_sales",
       {"Break-even unit price = fixed cost / units + unit variable cost = 3000 / 300 + "
        "15 = 25.00",
        "Break-even sales = fixed cost / (unit price − unit variable cost) × unit price = "
        "3000 / (25 − 15) × 25 = 7500.00"}},
      {"LUZIO_TASKAS_VIENETAIS_5_2",
       "unit_variable_cost=15 fixed_cost=3000 unit_price=25 total_revenue=10000 "
       "total_variable_cost=6000 fixed_cost_from_totals=3000 total_units=400 --press "
       "ok --press ok_totals",
       {"Break-even quantity = fixed cost / (unit price − unit variable cost) = 3000 / "
        "(25 − 15) = 300.00",
        "Break-even quantity = fixed cost / ((total revenue − total variable cost) / "
        "total units) = 3000 / ((10000 − 6000) / 400) = 300.00"}},
      {"RIBINIS_PELNAS_5_3",
       "sales_revenue=-50 variable_cost=20",
       {"Marginal revenue = sales revenue − variable cost = −50 − 20 = −70.00"}},
      {"MASTO_EKONOMIJA_5_4",
       "expenses_point_1=1000 quantity_point_1=100 expenses_point_2=1800 "
       "quantity_point_2=200",
       {"Economies of scale % = ((expenses at point 1 / quantity at point 1) / (expenses "
        "at point 2 / quantity at point 2) − 1) × 100 = ((1000 / 100) / (1800 / 200) − 1) "
        "× 100 = 11.1111"}},
      {"OPTIMALUS_SKOLINTO_KAPITALO_DYDIS_5_5",
       "tax_pct=15 capital_profitability_pct=18 interest_rate_pct=10 "
       "borrowed_capital=400 owned_capital=600",
       {"Financial leverage effect % = (1 − tax % / 100) × (capital profitability % − "
        "interest rate %) × (borrowed capital / owned capital) = (1 − 15 / 100) × (18 − "
        "10) × (400 / 600) = 4.5333"}},
      {"KINTAMOS_ISLAIDOS_MIN_MAX_5_6",
       "min_total_cost=5000 min_units=200 max_total_cost=8000 max_units=500",
       {"Variable cost per unit = (max total cost − min total cost) / (max units − min "
        "units) = (8000 − 5000) / (500 − 200) = 10.0000"}},
      {"KINTAMOS_ISLAIDOS_MAZIUSI_KVADRATAI_5_7",
       "month_1_units=10 month_2_units=20 month_3_units=30 month_4_units=0 "
       "month_5_units=50 month_6_units=60 month_7_units=70 month_8_units=80 "
       "month_9_units=90 month_10_units=100 month_11_units=110 month_12_units=120 "
       "month_1_expenses=113 month_2_expenses=126 month_3_expenses=139 "
       "month_4_expenses=152 month_5_expenses=165 month_6_expenses=178 "
       "month_7_expenses=191 month_8_expenses=204 month_9_expenses=217 "
       "month_10_expenses=230 month_11_expenses=243 month_12_expenses=256",
       {"divisor = n (months with both figures) × Σ units² − Σ units × Σ units = 11 × "
        "63400 − 740 × 740 = 149800",
        "Variable cost per unit = (Σ units × expenses × n (months with both figures) − Σ "
        "expenses × Σ units) / divisor = (156420 × 11 − 2062 × 740) / 149800 = 1.3000"}},
      {"PASTOVIOS_ISLAIDOS_MAZIAUSI_KVADRATAI_5_8",
       "month_1_units=10 month_2_units=20 month_3_units=30 month_4_units=0 "
       "month_5_units=50 month_6_units=60 month_7_units=70 month_8_units=80 "
       "month_9_units=90 month_10_units=100 month_11_units=110 month_12_units=120 "
       "month_1_expenses=113 month_2_expenses=126 month_3_expenses=139 "
       "month_4_expenses=152 month_5_expenses=165 month_6_expenses=178 "
       "month_7_expenses=191 month_8_expenses=204 month_9_expenses=217 "
       "month_10_expenses=230 month_11_expenses=243 month_12_expenses=256",
       {"divisor = n (months with both figures) × Σ units² − Σ units × Σ units = 11 × "
        "63400 − 740 × 740 = 149800",
        "Fixed cost = (Σ expenses × Σ units² − Σ units × expenses × Σ units) / divisor = "
        "(2062 × 63400 − 156420 × 740) / 149800 = 100.0000"}},
      {"NORIMAS_GAUTI_PELNAS_5_9",
       "profit_wanted=2000 unit_variable_cost=15 fixed_cost=3000 units=500 "
       "profit_wanted_for_units=2000 unit_price=25 unit_variable_cost_for_units=15 "
       "fixed_cost_for_units=3000 profit_wanted_for_markup=2000 "
       "total_cost_for_markup=10500 profit_wanted_from_total_cost=2000 "
       "total_cost=10500 units_produced=500 --press ok --press ok_units --press "
       "ok_markup --press ok_price_from_total_cost",
       {"Unit price needed = (unit variable cost × units + profit wanted + fixed cost) / "
        "units = (15 × 500 + 2000 + 3000) / 500 = 25.00",
        "Units needed = (fixed cost + profit wanted) / (unit price − unit variable cost) "
        "= (3000 + 2000) / (25 − 15) = 500.00",
        "Markup % = profit wanted / total cost × 100 = 2000 / 10500 × 100 = 19.0476",
        "Unit price needed = (total cost + profit wanted) / units produced = (10500 + "
        "2000) / 500 = 25.00"}},
      {"NORIMAS_GAUTI_PELNAS_PO_MOK_5_11",
       "profit_wanted=1700 tax_pct=15 units=500 unit_variable_cost=15 fixed_cost=3000 "
       "profit_wanted_for_units=1700 tax_pct_for_units=100 unit_price=25 "
       "unit_variable_cost_for_units=15 fixed_cost_for_units=3000 "
       "profit_wanted_from_total_cost=1700 tax_pct_from_total_cost=15 "
       "units_produced=500 total_cost=10500 --press ok --press ok_units --press "
       "ok_price_from_total_cost",
       {"share kept after tax = 1 − tax % / 100 = 1 − 15 / 100 = 0.85",
        "Unit price needed = (profit wanted / share kept after tax + unit variable cost × "
        "units + fixed cost) / units = (1700 / 0.85 + 15 × 500 + 3000) / 500 = 25.00",
        "Units needed = (profit wanted / share kept after tax + fixed cost) / (unit price "
        "− unit variable cost) = NaN: share kept after tax is 0",
        "share kept after tax = 1 − tax % / 100 = 1 − 15 / 100 = 0.85",
        "Unit price needed = (profit wanted / share kept after tax + total cost) / units "
        "produced = (1700 / 0.85 + 10500) / 500 = 25.00"}},
      {"PINIGU_APYVARTOS_CIKLO_TRUKME_5_12",
       "period_days=365 average_cash=25000 cash_revenue=400000",
       {"Cash turnover cycle (days) = average cash × period days / cash revenue = 25000 × "
        "365 / 400000 = 22.812500"}},
      {"PPRODUKCIJOS_BUVIMO_SANDELIUOSE_L_DIEN_5_13",
       "production_stock=12000 average_daily_sales=800",
       {"Days in store = production stock / average daily sales = 12000 / 800 = 15.00"}},
      {"ATSARGU_APYVARTUMAS_KARTAIS_5_14",
       "cost_of_goods_sold=90000 average_inventory=15000",
       {"Inventory turnover (times) = cost of goods sold / average inventory = 90000 / "
        "15000 = 6.00"}},
      {"ATSARGU_APYVARTUMAS_DIENOMIS_5_15",
       "cost_of_goods_sold=90000 average_inventory=15000 period_days=365",
       {"Inventory turnover (days) = average inventory / cost of goods sold × period days "
        "= 15000 / 90000 × 365 = 60.83"}},
      {"vTURTO_APYVARTUMAS_KARTAIS_5_16",
       "sales_revenue=250000 average_assets=125000",
       {"Asset turnover (times) = sales revenue / average assets = 250000 / 125000 = 2.00"}},
      {"DEBITORINIO_ISISKOLINIMO_APYV_DIENOMIS_5_17",
       "accounts_receivable=30000 sales=365000 period_days=365",
       {"Receivables turnover (days) = accounts receivable / sales × period days = 30000 "
        "/ 365000 × 365 = 30.00"}},
      {"OPTIMALUS_UZSAKYMAS_5_18",
       "yearly_demand=1200 unit_storing_cost=2.5 order_cost=60",
       {"EOQ squared = 2 × yearly demand × order cost / unit storing cost = 2 × 1200 × 60 "
        "/ 2.5 = 57600",
        "Economic order quantity = sqrt(EOQ squared) = sqrt(57600) = 240.0000"}},
      {"INVESTICIJOS_I_ATSARGAS_ESANT_OUD_5_19",
       "eoq=240 unit_storing_cost=2.5 yearly_demand=1200 order_cost=60",
       {"Yearly ordering and storing cost = yearly demand / EOQ × order cost + EOQ × 0.5 "
        "× unit storing cost = 1200 / 240 × 60 + 240 × 0.5 × 2.5 = 600.00"}},
      {"KAPITALO_KAINA_5_20",
       "source_1_cost_pct=8 source_1_sum=500 source_2_cost_pct=12 source_2_sum=300 "
       "source_3_cost_pct=6 source_3_sum=150 source_4_cost_pct=15 source_4_sum=50 "
       "source_cost_pct=12 source_share_pct=30 --press ok --press ok_source",
       {"total capital = source 4 sum + (source 2 sum + source 1 sum + source 3 sum) = 50 "
        "+ (300 + 500 + 150) = 1000",
        "Weighted average cost of capital % = (source 2 sum / total capital) × source 2 "
        "cost % + (source 1 sum / total capital) × source 1 cost % + (source 3 sum / "
        "total capital) × source 3 cost % + (source 4 sum / total capital) × source 4 "
        "cost % = (300 / 1000) × 12 + (500 / 1000) × 8 + (150 / 1000) × 6 + (50 / 1000) × "
        "15 = 9.25",
        "Weighted cost of the source % = (source share % / 100) × source cost % = (30 / "
        "100) × 12 = 3.60"}},
      {"ROI_6_1",
       "investment_profit=-1250 total_invested=10000",
       {"Return on investment % = (investment profit / total invested) × 100 = (−1250 / "
        "10000) × 100 = −12.5000"}},
      {"EVA_6_2",
       "net_profit=150000 invested_capital=1000000 cost_of_capital_pct=9.5",
       {"Economic value added = net profit − ((cost of capital % / 100) × invested "
        "capital) = 150000 − ((9.5 / 100) × 1000000) = 55000.000000"}},
      {"ROCE_6_3",
       "ebit=180000 capital_employed=1200000",
       {"Return on capital employed % = (EBIT / capital employed) × 100 = (180000 / "
        "1200000) × 100 = 15.00"}},
      {"ARR_6_4",
       "investment_income=16000 total_invested=10000 liquidation_cost=2000 periods=4",
       {"Accounting rate of return % = (((investment income − total invested) / periods) "
        "/ ((total invested × 0.5) + (liquidation cost × 0.5))) × 100 = (((16000 − 10000) "
        "/ 4) / ((10000 × 0.5) + (2000 × 0.5))) × 100 = 25.000000"}},
      {"DISCOUNTING_6_5",
       "value_to_discount=1000 discount_rate_pct=8 periods=5",
       {"growth over the periods = ((discount rate % / 100) + 1)^periods = ((8 / 100) + "
        "1)^5 = 1.4693280768000005",
        "Discounted value = (1 / growth over the periods) × value to discount = (1 / "
        "1.4693280768000005) × 1000 = 680.58"}},
      {"COMPOUNDING_6_6",
       "current_value=1000 interest_rate_pct=8 periods=5",
       {"Compounded value = ((interest rate % / 100) + 1)^periods × current value = ((8 / "
        "100) + 1)^5 × 1000 = 1469.33"}},
      {"PASKOLOS_6_7",
       "mortgage_amount=200000 interest_rate_pct=0.5 periods=360",
       {"rate per period = interest rate % / 100 = 0.5 / 100 = 0.005",
        "ln(1 + rate) = log1p(rate per period) = log1p(0.005) = 0.004987541511039074",
        "share the payments repay = −expm1(−(periods × ln(1 + rate))) = −expm1(−(360 × "
        "0.004987541511039074)) = 0.8339580719616765",
        "Payment per period = if(1 + rate per period is 1, mortgage amount / periods, "
        "(mortgage amount × rate per period) / share the payments repay) = (200000 × "
        "0.005) / 0.8339580719616765 = 1199.10"}},
      {"PASKOLOS_GRAF_6_7",
       "mortgage_amount=1000 interest_rate_pct=1 periods=20000",
       {"No figures: periods is above 10000"}},
      {"PASKOLOS_DALINAI_APMOKETOS_6_7",
       "mortgage_amount=200000 interest_rate_pct=0 periods=360 payments_made=12",
       {"rate per period = interest rate % / 100 = 0 / 100 = 0",
        "Balance after the payments made = if(1 + rate per period is 1, mortgage amount × "
        "(periods − payments made) / periods, (mortgage amount × share the payments left "
        "repay) / share the payments repay) = 200000 × (360 − 12) / 360 = 193333.33"}},
  };
  return examples;
}

// Splits at any run of whitespace; empty text gives no words.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Runs each example without and then with --explain, and checks that the examples cover every form
// in AllFormulas and name no other.
TEST(ExplainTest, EveryCalculatorFormExplainsAWorkedExample) {
  std::set<std::string> explained;
  for (const WorkedExample& example : Examples()) {
    SCOPED_TRACE(example.form);
    std::vector<std::string> args = Words(example.fields);
    // The form's class name goes first, ahead of its fields and presses.
    args.insert(args.begin(), example.form);
    // The plain run gives the output that the explained run must begin with.
    const CalcRun plain = Calc(args);
    args.push_back("--explain");
    const CalcRun run = Calc(args);
    // Only the explained run's status is checked; its error stream is printed on failure.
    EXPECT_EQ(run.status, 0) << run.err;
    // The run's own output first, unchanged.
    ASSERT_EQ(run.out.substr(0, plain.out.size()), plain.out);
    // Only the text after that prefix is searched for the explanation lines.
    const std::vector<std::string> lines = Lines(run.out.substr(plain.out.size()));
    // Each expected line is searched for after the previous match, so the lines must come in the
    // listed order, while lines between them, such as the least-squares sums, are allowed.
    auto next = lines.begin();
    for (const std::string& expected : example.shown) {
      next = std::find(next, lines.end(), expected);
      ASSERT_NE(next, lines.end()) << "missing or out of order: " << expected << "\nin:\n"
                                   << run.out;
      ++next;
    }
    // A set collapses forms listed twice, so the comparison below checks coverage, not counts.
    explained.insert(example.form);
  }
  std::set<std::string> calculators;
  for (const FormFormulas* formulas : AllFormulas()) calculators.emplace(formulas->className);
  // Equal sets mean every class from AllFormulas has a worked example and no example names a class
  // it lacks.
  EXPECT_EQ(explained, calculators);
}

// The time-value worksheet shows its equation with the full figures a solve
// wrote, and that they balance; figures typed that do not balance say so.
TEST(ExplainTest, TimeValueOfMoneyShowsTheEquationBalance) {
  // Solves for the payment with n=360, i=6 and pv=200000. With 12 compounding and 12 payment
  // periods a year, r = (1 + 6 / 1200)^(12/12) − 1 = 0.005.
  const CalcRun solved =
      Calc({"TVM", "n=360", "i=6", "pv=200000", "fv=0", "--press", "solve_pmt", "--explain"});
  EXPECT_EQ(solved.status, 0) << solved.err;
  const std::vector<std::string> lines = Lines(solved.out);
  // The explanation ends in four lines: the rate, the payment timing, the general equation and
  // that equation with the numbers put in.
  ASSERT_GE(lines.size(), 4u);
  const std::vector<std::string> tail(lines.end() - 4, lines.end());
  // The payment appears with every digit the solve wrote, −1199.1010503055047, and the left side
  // comes to 0.00, so the line says the figures balance.
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "r = (1 + I/Y / (100 × C/Y))^(C/Y / P/Y) − 1 = (1 + 6 / (100 × 12))^(12 / "
                      "12) − 1 = 0.005",
                      "k = 0: payments at the end of each period",
                      "PV × (1 + r)^N + PMT × (1 + r × k) × ((1 + r)^N − 1) / r + FV = 0",
                      "200000 × (1 + 0.005)^360 + (−1199.1010503055047) × (1 + 0.005 × 0) × "
                      "((1 + 0.005)^360 − 1) / 0.005 + 0 = 0.00: the figures balance"}));

  // A zero rate with payments at the beginning of each period, with N and then FV solved in turn.
  const CalcRun typed = Calc({"TVM", "n=10", "i=0", "pv=1000", "pmt=-90", "fv=0", "timing=begin",
                              "--press", "solve_n", "--press", "solve_fv", "--explain"});
  // With r = 0 the general form would divide by r, so the explanation shows PV + PMT × N + FV = 0
  // right after the timing line.
  EXPECT_NE(typed.out.find("k = 1: payments at the beginning of each period\n"
                           "PV + PMT × N + FV = 0\n"),
            std::string::npos)
      << typed.out;
  // Figures typed into the window, no solve: what they leave over.
  MemoryHost host;
  // Window fields 1511 to 1515. The expected line shows them read as N = 10, I/Y = −12 (so r = −12
  // / 1200 = −0.01), PV = 1000, PMT = −90 and FV = 0.
  for (const auto& [id, text] :
       {std::pair{1511, u"10"}, {1512, u"-12"}, {1513, u"1000"}, {1514, u"-90"}, {1515, u"0"}}) {
    host.setItemText(id, text);
  }
  // With a fresh FieldMemory and no button pressed, the explanation works from the typed figures
  // alone.
  const std::string unbalanced = Utf16ToUtf8(ExplainTvm(host, FieldMemory()));
  // The left side comes to 43.82 instead of 0, so the text says the figures do not balance.
  EXPECT_NE(unbalanced.find("1000 × (1 + (−0.01))^10 + (−90) × (1 + (−0.01) × 0) × ((1 + "
                            "(−0.01))^10 − 1) / (−0.01) + 0 = 43.82: the figures shown do not "
                            "balance; solve one of them"),
            std::string::npos)
      << unbalanced;
}

// --explain must go with a single run of a calculator form. Each misuse here (with --json, with
// --list, with --vary, or on DEPRECIATION) exits with status 2, names the problem on stderr and
// prints nothing on stdout.
TEST(ExplainTest, GoesWithOneRunOfACalculatorForm) {
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"ROA_3_2", "net_profit=1", "--explain", "--json"}, "--explain goes with CLASS"},
      {{"--list", "--explain"}, "--explain goes with CLASS"},
      {{"ROA_3_2", "--explain", "--vary", "net_profit=1:2:1", "--result", "roa_pct"},
       "--explain goes with CLASS"},
      {{"DEPRECIATION", "cost=1000", "--explain"}, "come out of one computation"},
  };
  // Only a fragment of each message is matched, so its wording can change around that fragment.
  for (const auto& [args, says] : cases) {
    const CalcRun run = Calc(args);
    EXPECT_EQ(run.status, 2) << args.front();
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace vertora
