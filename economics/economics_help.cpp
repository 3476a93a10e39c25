// The manual's words for the enterprise economics forms: break-even, cost
// behaviour, target profit, capital structure, turnover and EOQ.
#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

// Shared wording for every field that takes one unit's variable cost. Several entries below reuse
// it, so a change here shows in all of them.
constexpr std::string_view kUnitVariableCost =
    "the variable cost of one unit (materials, piece wages, other costs that grow with "
    "output), from the cost calculation";
// Reused for each fixed-cost field, including those of the second sections.
constexpr std::string_view kFixedCost =
    "the fixed costs of the period (rent, salaries, depreciation: costs that do not change "
    "with output), from the cost calculation";
// Used for every unit-price field in the entries.
constexpr std::string_view kUnitPrice = "the selling price of one unit, without VAT";
// Before-tax wording, for the target profit form that asks no tax rate.
constexpr std::string_view kProfitWanted = "the profit before tax the enterprise aims at";
// After-tax wording; the after-tax form uses it for all three of its profit fields.
constexpr std::string_view kNetProfitWanted = "the net profit after tax the enterprise aims at";
// Asks for whole percent, 15 and not 0.15, because the leverage formula divides the tax by 100.
constexpr std::string_view kTaxPct = "the profit tax rate in percent, e.g. 15";
// Used for the units fields of the break-even and both target profit forms.
constexpr std::string_view kUnits = "the number of units produced and sold in the period";
// Matches SumUsableMonths, which leaves a month out when its units or its expenses are 0, not only
// when both are.
constexpr std::string_view kMonthUnits =
    "the month's output in units, from the production records; a month left at 0 is left "
    "out of the fit";
// The expenses side of the same rule: a month with expenses 0 is dropped even when its units are
// filled in.
constexpr std::string_view kMonthExpenses =
    "the month's total production expenses, from the cost accounts; a month left at 0 is "
    "left out of the fit";
// Used by the turnover forms that take the period's length in days.
constexpr std::string_view kPeriodDays = "the length of the period in days: 365 for a year";
// Shared by the EOQ form and the inventory-policy cost form, with the next two texts.
constexpr std::string_view kYearlyDemand = "the units of the item used or sold in a year";
constexpr std::string_view kUnitStoringCost =
    "the cost of keeping one unit in store for a year (storage, insurance, capital tied up)";
constexpr std::string_view kOrderCost =
    "the cost of placing and receiving one order (paperwork, transport, acceptance)";

// Twelve months of output and expenses, the same in both least-squares forms.
const std::vector<FieldText>& TwelveMonths() {
  // Sample months for both least-squares examples. Units rise by 20 and expenses by 100, so every
  // month lies on expenses = 5 × units + 1000 and the fits come out at exactly 5 and 1000, the
  // expected results below. No month is 0, so all twelve count.
  static const std::vector<FieldText> months = {
      {"month_1_units", "100"},      {"month_2_units", "120"},      {"month_3_units", "140"},
      {"month_4_units", "160"},      {"month_5_units", "180"},      {"month_6_units", "200"},
      {"month_7_units", "220"},      {"month_8_units", "240"},      {"month_9_units", "260"},
      {"month_10_units", "280"},     {"month_11_units", "300"},     {"month_12_units", "320"},
      {"month_1_expenses", "1500"},  {"month_2_expenses", "1600"},  {"month_3_expenses", "1700"},
      {"month_4_expenses", "1800"},  {"month_5_expenses", "1900"},  {"month_6_expenses", "2000"},
      {"month_7_expenses", "2100"},  {"month_8_expenses", "2200"},  {"month_9_expenses", "2300"},
      {"month_10_expenses", "2400"}, {"month_11_expenses", "2500"}, {"month_12_expenses", "2600"}};
  return months;
}

// Built once; EconomicsHelp hands out a view of it.
const std::vector<FormHelp>& Help() {
  // Each entry holds: class name, description, field wording keyed by field name (month_* and
  // source_* stand for each numbered field), an empty list, a worked example's inputs, the section
  // it presses, and the expected results as formatted text. The expected figures follow the forms'
  // arithmetic: 3000 / 300 + 15 = 25.00, 3000 / (25 − 15) = 300.00, 9000 − 5400 = 3600.00, (50 /
  // 40 − 1) × 100 = 25.0000, leverage 0.85 × 4 × 400 / 600 = 2.2667, high-low 1100 / 220 = 5.0000,
  // and 0.6 × 10 + 0.4 × 6 = 8.40. The digits after the point are those of each result's format.
  static const std::vector<FormHelp> help = {
      {"LUZIO_TASKAS_5_1",
       "The break-even point, two ways. The upper part finds the unit price at which a given "
       "output just covers its fixed and variable costs; the lower part finds the sales "
       "revenue at which profit is zero for a given price (its label says units, but the "
       "figure is revenue: the break-even quantity times the price).",
       {{"unit_variable_cost", kUnitVariableCost},
        {"units", kUnits},
        {"fixed_cost", kFixedCost},
        {"unit_price", kUnitPrice},
        {"unit_variable_cost_for_sales", kUnitVariableCost},
        {"fixed_cost_for_sales", kFixedCost}},
       {},
       {{"unit_variable_cost", "15"}, {"units", "300"}, {"fixed_cost", "3000"}},
       "ok",
       {{"break_even_unit_cost", "25.00"}}},
      {"LUZIO_TASKAS_VIENETAIS_5_2",
       "The break-even quantity: how many units must be sold for the contribution margin to "
       "cover the fixed costs. The upper part works from the unit price and variable cost, the "
       "lower one from the period's totals of revenue and variable cost.",
       {{"unit_variable_cost", kUnitVariableCost},
        {"fixed_cost", kFixedCost},
        {"unit_price", kUnitPrice},
        {"total_revenue", "the sales revenue of the period, from the income statement"},
        {"total_variable_cost", "the variable costs of the period, from the cost accounts"},
        {"fixed_cost_from_totals", kFixedCost},
        {"total_units", "the units produced and sold in the period"}},
       {},
       {{"unit_variable_cost", "15"}, {"fixed_cost", "3000"}, {"unit_price", "25"}},
       "ok",
       {{"break_even_units", "300.00"}}},
      {"RIBINIS_PELNAS_5_3",
       "The marginal revenue (contribution margin): sales revenue less variable costs, the "
       "amount left to cover the fixed costs and make a profit. Given per unit (the price and "
       "the unit variable cost) it is the contribution of one unit.",
       {{"sales_revenue", "the sales revenue of the period, or the price of one unit"},
        {"variable_cost", "the variable costs of the period, or the variable cost of one unit"}},
       {},
       {{"sales_revenue", "9000"}, {"variable_cost", "5400"}},
       "ok",
       {{"marginal_revenue", "3600.00"}}},
      {"MASTO_EKONOMIJA_5_4",
       "Economies of scale: how much higher the cost of a unit is at the first level of output "
       "than at the second, in percent. With point 2 the larger output, a positive figure is "
       "the saving per unit that growth brings; a negative one, diseconomies of scale.",
       {{"expenses_point_1", "the total production expenses at the first level of output"},
        {"quantity_point_1", "the quantity produced at the first level"},
        {"expenses_point_2", "the total production expenses at the second level of output"},
        {"quantity_point_2", "the quantity produced at the second level"}},
       {},
       {{"expenses_point_1", "5000"},
        {"quantity_point_1", "100"},
        {"expenses_point_2", "8000"},
        {"quantity_point_2", "200"}},
       "ok",
       {{"economies_of_scale_pct", "25.0000"}}},
      {"OPTIMALUS_SKOLINTO_KAPITALO_DYDIS_5_5",
       "The financial leverage effect: how many percentage points borrowing adds to the return "
       "on equity. It is positive while the assets earn more than the interest paid; the "
       "borrowed-to-owned capital ratio multiplies the difference, and the tax saving on "
       "interest is allowed for.",
       {{"tax_pct", kTaxPct},
        {"capital_profitability_pct",
         "the return on total capital (assets) in percent: profit before interest and tax "
         "per 100 of capital"},
        {"interest_rate_pct", "the average interest rate paid on the borrowed capital, percent"},
        {"borrowed_capital", "the borrowed capital (loans and other interest-bearing debt)"},
        {"owned_capital", "the owners' capital (equity), from the balance sheet"}},
       {},
       {{"tax_pct", "15"},
        {"capital_profitability_pct", "12"},
        {"interest_rate_pct", "8"},
        {"borrowed_capital", "400"},
        {"owned_capital", "600"}},
       "ok",
       {{"leverage_effect", "2.2667"}}},
      {"KINTAMOS_ISLAIDOS_MIN_MAX_5_6",
       "The variable cost per unit by the high-low (min-max) method: the change in total cost "
       "between the lowest and the highest output, divided by the change in output. The fixed "
       "cost is then the total cost less the variable cost of either output.",
       {{"min_total_cost", "the total cost in the period of the lowest output"},
        {"min_units", "the lowest output in units"},
        {"max_total_cost", "the total cost in the period of the highest output"},
        {"max_units", "the highest output in units"}},
       {},
       {{"min_total_cost", "1500"},
        {"min_units", "100"},
        {"max_total_cost", "2600"},
        {"max_units", "320"}},
       "ok",
       {{"variable_cost", "5.0000"}}},
      {"KINTAMOS_ISLAIDOS_MAZIUSI_KVADRATAI_5_7",
       "The variable cost per unit by the least squares method: the slope of the straight line "
       "that fits twelve months of output and total expenses best. Unlike the high-low method "
       "it uses every month; months without both figures are left out.",
       {{"month_*_units", kMonthUnits}, {"month_*_expenses", kMonthExpenses}},
       {},
       TwelveMonths(),
       "ok",
       {{"variable_cost", "5.0000"}}},
      {"PASTOVIOS_ISLAIDOS_MAZIAUSI_KVADRATAI_5_8",
       "The fixed cost by the least squares method: where the straight line that fits twelve "
       "months of output and total expenses best meets zero output. Months without both "
       "figures are left out.",
       {{"month_*_units", kMonthUnits}, {"month_*_expenses", kMonthExpenses}},
       {},
       TwelveMonths(),
       "ok",
       {{"fixed_cost", "1000.0000"}}},
      {"NORIMAS_GAUTI_PELNAS_5_9",
       "Target profit before tax (the title, Lithuanian, means \"profit wanted\"): the unit "
       "price or the number of units that earns a profit wanted, the markup on cost that gives "
       "it, and the unit price from the total cost. Each part has its own OK.",
       {{"profit_wanted", kProfitWanted},
        {"unit_variable_cost", kUnitVariableCost},
        {"fixed_cost", kFixedCost},
        {"units", kUnits},
        {"profit_wanted_for_units", kProfitWanted},
        {"unit_price", kUnitPrice},
        {"unit_variable_cost_for_units", kUnitVariableCost},
        {"fixed_cost_for_units", kFixedCost},
        {"profit_wanted_for_markup", kProfitWanted},
        {"total_cost_for_markup", "the total cost of the output, fixed and variable"},
        {"profit_wanted_from_total_cost", kProfitWanted},
        {"total_cost", "the total cost of the output, fixed and variable"},
        {"units_produced", "the number of units the total cost produces"}},
       {},
       {{"profit_wanted_for_units", "2000"},
        {"unit_price", "25"},
        {"unit_variable_cost_for_units", "15"},
        {"fixed_cost_for_units", "3000"}},
       "ok_units",
       {{"units_needed", "500.00"}}},
      {"NORIMAS_GAUTI_PELNAS_PO_MOK_5_11",
       "Target profit after tax: the unit price or the number of units that leaves a net "
       "profit wanted once the profit tax is paid. The profit before tax needed is the net "
       "profit divided by the share kept after tax.",
       {{"profit_wanted", kNetProfitWanted},
        {"tax_pct", kTaxPct},
        {"units", kUnits},
        {"unit_variable_cost", kUnitVariableCost},
        {"fixed_cost", kFixedCost},
        {"profit_wanted_for_units", kNetProfitWanted},
        {"tax_pct_for_units", kTaxPct},
        {"unit_price", kUnitPrice},
        {"unit_variable_cost_for_units", kUnitVariableCost},
        {"fixed_cost_for_units", kFixedCost},
        {"profit_wanted_from_total_cost", kNetProfitWanted},
        {"tax_pct_from_total_cost", kTaxPct},
        {"units_produced", kUnits},
        {"total_cost", "the total production cost of the output, fixed and variable"}},
       {},
       {{"profit_wanted", "1700"},
        {"tax_pct", "15"},
        {"units", "500"},
        {"unit_variable_cost", "15"},
        {"fixed_cost", "3000"}},
       "ok",
       {{"unit_price_needed", "25.00"}}},
      {"PINIGU_APYVARTOS_CIKLO_TRUKME_5_12",
       "The cash turnover cycle: how many days the average cash balance lasts at the period's "
       "rate of cash revenue, that is how long money stays as cash before it turns over.",
       {{"period_days", kPeriodDays},
        {"average_cash",
         "the average cash balance over the period, e.g. the mean of the "
         "opening and closing cash of the balance sheets"},
        {"cash_revenue", "the cash received from sales in the period"}},
       {},
       {{"period_days", "365"}, {"average_cash", "50"}, {"cash_revenue", "730"}},
       "ok",
       {{"cash_cycle_length", "25.000000"}}},
      {"PPRODUKCIJOS_BUVIMO_SANDELIUOSE_L_DIEN_5_13",
       "How many days finished goods stay in store: the stock of finished production divided "
       "by the average sales of a day.",
       {{"production_stock",
         "the finished goods in stock, from the inventories of the balance "
         "sheet"},
        {"average_daily_sales",
         "the average value of a day's sales of finished goods: the "
         "period's sales at cost divided by its days"}},
       {},
       {{"production_stock", "1200"}, {"average_daily_sales", "80"}},
       "ok",
       {{"storing_days", "15.00"}}},
      {"ATSARGU_APYVARTUMAS_KARTAIS_5_14",
       "Inventory turnover in times: how many times the average inventory was sold and "
       "replaced in the period. Higher means less capital tied up in stock.",
       {{"cost_of_goods_sold",
         "the cost of goods sold (cost of sales) of the period, from the "
         "income statement"},
        {"average_inventory",
         "the average inventory: the mean of the opening and closing "
         "inventories of the balance sheets"}},
       {},
       {{"cost_of_goods_sold", "7300"}, {"average_inventory", "1000"}},
       "ok",
       {{"inventory_turnover", "7.30"}}},
      {"ATSARGU_APYVARTUMAS_DIENOMIS_5_15",
       "Inventory turnover in days: how many days on average goods stay in stock before they "
       "are sold (days inventory outstanding).",
       {{"cost_of_goods_sold",
         "the cost of goods sold (cost of sales) of the period, from the "
         "income statement"},
        {"average_inventory",
         "the average inventory: the mean of the opening and closing "
         "inventories of the balance sheets"},
        {"period_days", kPeriodDays}},
       {},
       {{"cost_of_goods_sold", "7300"}, {"average_inventory", "1000"}, {"period_days", "365"}},
       "ok",
       {{"inventory_turnover_days", "50.00"}}},
      {"vTURTO_APYVARTUMAS_KARTAIS_5_16",
       "Asset turnover in times: the sales revenue each unit of assets brought in during the "
       "period, a measure of how intensively the assets are used.",
       {{"sales_revenue", "the sales revenue of the period, from the income statement"},
        {"average_assets",
         "the average total assets: the mean of the opening and closing "
         "balance sheets"}},
       {},
       {{"sales_revenue", "9000"}, {"average_assets", "6000"}},
       "ok",
       {{"asset_turnover", "1.50"}}},
      {"DEBITORINIO_ISISKOLINIMO_APYV_DIENOMIS_5_17",
       "Accounts receivable turnover in days (days sales outstanding): how long customers take "
       "on average to pay for what they bought on credit.",
       {{"accounts_receivable",
         "the average trade receivables: the mean of the opening and "
         "closing receivables of the balance sheets"},
        {"sales",
         "the sales of the period (on credit, where they are known apart), from the "
         "income statement"},
        {"period_days", kPeriodDays}},
       {},
       {{"accounts_receivable", "900"}, {"sales", "7300"}, {"period_days", "365"}},
       "ok",
       {{"receivables_turnover_days", "45.00"}}},
      {"OPTIMALUS_UZSAKYMAS_5_18",
       "The economic order quantity (EOQ, Wilson's formula): the order size at which the yearly "
       "cost of ordering and the yearly cost of storing together are lowest.",
       {{"yearly_demand", kYearlyDemand},
        {"unit_storing_cost", kUnitStoringCost},
        {"order_cost", kOrderCost}},
       {},
       {{"yearly_demand", "1000"}, {"unit_storing_cost", "4"}, {"order_cost", "50"}},
       "ok",
       {{"eoq", "158.1139"}}},
      {"INVESTICIJOS_I_ATSARGAS_ESANT_OUD_5_19",
       "The yearly cost of an inventory policy at a given order quantity: the ordering cost of "
       "the orders a year needs plus the cost of storing half an order on average. At the EOQ "
       "the two halves are equal and the total is lowest.",
       {{"eoq",
         "the order quantity in units, e.g. the economic order quantity of the form "
         "before"},
        {"unit_storing_cost", kUnitStoringCost},
        {"yearly_demand", kYearlyDemand},
        {"order_cost", kOrderCost}},
       {},
       {{"eoq", "100"},
        {"unit_storing_cost", "4"},
        {"yearly_demand", "1000"},
        {"order_cost", "20"}},
       "ok",
       {{"economic_order_value", "400.00"}}},
      {"KAPITALO_KAINA_5_20",
       "The weighted average cost of capital (WACC): the cost of up to four sources of "
       "financing, each weighted by its share in the total. The lower part gives one source's "
       "weighted cost from its share in percent.",
       {{"source_*_cost_pct",
         "the yearly cost of the source in percent: the interest rate of a loan, the return "
         "owners expect on equity"},
        {"source_*_sum", "the amount of capital from the source; 0 for a source not used"},
        {"source_cost_pct", "the yearly cost of the source in percent"},
        {"source_share_pct", "the source's share of all capital in percent"}},
       {},
       {{"source_1_cost_pct", "10"},
        {"source_1_sum", "600"},
        {"source_2_cost_pct", "6"},
        {"source_2_sum", "400"},
        {"source_3_cost_pct", "0"},
        {"source_3_sum", "0"},
        {"source_4_cost_pct", "0"},
        {"source_4_sum", "0"}},
       "ok",
       {{"weighted_cost_pct", "8.40"}}},
  };
  // The other examples check the same way against their descriptions: 365 × 50 / 730 = 25 days of
  // cash, 1200 / 80 = 15 days in store, 7300 / 1000 = 7.30 turns or 365 / 7.3 = 50 days, 9000 /
  // 6000 = 1.50, 365 × 900 / 7300 = 45 days, √(2 × 1000 × 50 / 4) ≈ 158.1139, and 1000 / 100 × 20
  // + 100 / 2 × 4 = 400. Target profit: (2000 + 3000) / (25 − 15) = 500 units; after tax, 1700 /
  // 0.85 = 2000 before tax and (2000 + 3000) / 500 + 15 = 25.
  return help;
}

}  // namespace

// A view of the static list, valid for the program's life. Every entry presses "ok" except target
// profit's, which presses "ok_units", the section its example fills. Entries run in the manual's
// numbering, 5_1 to 5_20, which differs from the per-file form lists; capital structure, for one,
// lists 5_5 and 5_20 together.
std::span<const FormHelp> EconomicsHelp() {
  return Help();
}

}  // namespace vertora
