// The manual's words for the ratio forms: what each is for, what figure of
// which statement each input wants, and a worked example.
#include <vector>

#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

// Figures that many forms ask for, worded once.
constexpr std::string_view kNetProfit =
    "the net profit (loss) of the period, from the income statement; a loss is negative";
// Used by the Altman Z, working capital turnover, net profit margin and cash flow to sales
// entries, so changing it rewords all four.
constexpr std::string_view kSales =
    "the net sales revenue of the period, from the income statement";
// Used by the ROA, leverage, non-current liabilities and working capital ratio entries.
constexpr std::string_view kTotalAssets = "the total assets, from the balance sheet";
// Used by five entries: Altman Z, short-term solvency, both working capital forms and cash flow to
// current assets.
constexpr std::string_view kCurrentAssets =
    "the current (short-term) assets: inventories, receivables, cash and other assets turned "
    "into cash within a year, from the balance sheet";
// Used by Altman Z, absolute and short-term solvency, and both working capital forms.
constexpr std::string_view kCurrentLiabilities =
    "the current (short-term) liabilities falling due within a year, from the balance sheet";
// Used by Altman Z, leverage, cash flow to total debt and cash coverage.
constexpr std::string_view kTotalLiabilities =
    "all liabilities, current and non-current, from the balance sheet";
// Used by each of the five cash flow entries, from _4_4 to _4_8.
constexpr std::string_view kOperatingCashFlow =
    "the net cash flow from operating activities of the period, from the cash flow statement";

// Holds one entry per ratio form, matched by class name: the enterprise forms first, then the two
// staff forms, then the profitability ones. Each entry has a description, one text per input keyed
// by the input name its form spec uses, an empty member, an example's input texts, the string ok,
// and the example's result texts keyed by result name. The result texts follow the forms'
// formulas, written with six decimals for Ratio6 results and two for Percent2 ones, so a change to
// a formula or format means changing these texts too.
const std::vector<FormHelp>& Help() {
  // Built on first call and kept for the run. Altman example: total assets are 40 + 60 = 100, so
  // X1 to X5 are 0.5, 0.2, 0.1, 1.5 and 2, and the listed score is 0.28 + 0.6 + 0.33 + 0.9 + 1.99
  // = 4.1. The others trace just as simply: ROA -15 / 300 * 100 = -5.00; profit percentage 45 /
  // 855 * 100 = 5.263..., written as 5.26; cash flow to net profit 72 / 45 * 100 = 160.00; staff
  // turnover (8 + 12) / 80 = 0.25.
  static const std::vector<FormHelp> help = {
      {"ALTMAN_Z_3",
       "Altman's Z score predicts the risk of bankruptcy from five ratios of the balance sheet "
       "and the income statement. The form gives three versions of the score: for service and "
       "private enterprises, for enterprises not listed on an exchange and for listed ones. "
       "Total assets are not asked for: they are total liabilities plus equity.",
       {{"current_assets", kCurrentAssets},
        {"current_liabilities", kCurrentLiabilities},
        {"retained_earnings",
         "the retained earnings (accumulated profit or loss) from the equity part of the "
         "balance sheet; negative for an accumulated loss"},
        {"earnings_before_taxes", "the profit (loss) before taxes, from the income statement"},
        {"total_equity", "the total equity (owners' capital), from the balance sheet"},
        {"total_liabilities", kTotalLiabilities},
        {"sales", kSales}},
       {},
       {{"current_assets", "100"},
        {"current_liabilities", "50"},
        {"retained_earnings", "20"},
        {"earnings_before_taxes", "10"},
        {"total_equity", "60"},
        {"total_liabilities", "40"},
        {"sales", "200"}},
       "ok",
       {{"z_service_private", "6.179000"}, {"z_not_listed", "3.458600"}, {"z_listed", "4.100000"}}},
      {"ROA_3_2",
       "Return on assets: how much net profit each 100 of assets earned in the period. It "
       "measures how well the enterprise uses everything it owns, whatever the assets are "
       "financed by.",
       {{"net_profit", kNetProfit}, {"total_assets", kTotalAssets}},
       {},
       {{"net_profit", "-15"}, {"total_assets", "300"}},
       "ok",
       {{"roa_pct", "-5.00"}}},
      {"BSR_3_3",
       "The leverage (debt) ratio: the share of the assets financed by liabilities rather than "
       "by the owners. The higher it is, the more the enterprise depends on its creditors.",
       {{"total_liabilities", kTotalLiabilities}, {"total_assets", kTotalAssets}},
       {},
       {{"total_liabilities", "25"}, {"total_assets", "200"}},
       "ok",
       {{"leverage_pct", "12.50"}}},
      {"ABSOLIUTAUS_MOKUMO_KOEF_3_4",
       "The absolute solvency (cash) ratio: how much of the current liabilities the cash on hand "
       "would pay at once. It is the strictest of the liquidity ratios.",
       {{"cash", "cash and cash equivalents, from the current assets of the balance sheet"},
        {"current_liabilities", kCurrentLiabilities}},
       {},
       {{"cash", "120"}, {"current_liabilities", "80"}},
       "ok",
       {{"absolute_solvency_ratio", "1.500000"}}},
      {"BTMK_3_5",
       "The short-term solvency (current) ratio: how many times the current assets cover the "
       "current liabilities. Below 1 the enterprise could not pay its short-term debts from its "
       "short-term assets.",
       {{"current_assets", kCurrentAssets}, {"current_liabilities", kCurrentLiabilities}},
       {},
       {{"current_assets", "30"}, {"current_liabilities", "20"}},
       "ok",
       {{"short_term_solvency_ratio", "1.500000"}}},
      {"ILGALAIKIU_SKOLU_KEOF_3_6",
       "The share of the assets financed by non-current (long-term) liabilities such as long "
       "loans, bonds and leases. It shows how much of the long-term financing is borrowed.",
       {{"non_current_liabilities",
         "the non-current liabilities, falling due after more than a year, from the balance "
         "sheet"},
        {"total_assets", kTotalAssets}},
       {},
       {{"non_current_liabilities", "60"}, {"total_assets", "400"}},
       "ok",
       {{"non_current_to_assets_pct", "15.00"}}},
      {"APYVARTINIO_KAPITALO_KOEF_3_7",
       "The working capital ratio: net working capital (current assets less current "
       "liabilities) as a share of the total assets. A negative figure means the current "
       "liabilities exceed the current assets.",
       {{"current_assets", kCurrentAssets},
        {"current_liabilities", kCurrentLiabilities},
        {"total_assets", kTotalAssets}},
       {},
       {{"current_assets", "250"}, {"current_liabilities", "100"}, {"total_assets", "600"}},
       "ok",
       {{"working_capital_ratio", "0.250000"}}},
      {"APYVARTINIO_KAPITALO_APYV_3_8",
       "Working capital turnover: how many times the net working capital turned over in sales "
       "during the period. A high figure means the working capital is used intensively; a "
       "negative one that the working capital is negative.",
       {{"current_assets", kCurrentAssets},
        {"current_liabilities", kCurrentLiabilities},
        {"sales", kSales}},
       {},
       {{"current_assets", "250"}, {"current_liabilities", "100"}, {"sales", "900"}},
       "ok",
       {{"working_capital_turnover", "6.000000"}}},
      {"DARBUOTOJU_TEKAMUMAS",
       "The employee (staff) turnover rate: how many people joined and left during the year for "
       "each person employed on average. A high rate points to costs of hiring and training.",
       {{"employees_hired",
         "the number of employees hired during the year, from the personnel "
         "records"},
        {"employees_fired",
         "the number of employees who left during the year (dismissed or resigned)"},
        {"average_employees",
         "the average number of employees during the year, e.g. the mean of the monthly "
         "head counts"}},
       {},
       {{"employees_hired", "12"}, {"employees_fired", "8"}, {"average_employees", "80"}},
       "ok",
       {{"turnover_rate", "0.250000"}}},
      {"DU_ADMINISTRACIJOS_DARBUOTOJAI",
       "The ratio of administrative staff: how many administrative employees there are for each "
       "employee not in administration. It shows how heavy the overhead of management is.",
       {{"administrative_staff",
         "the number of administrative employees (management, accounting, office)"},
        {"non_administrative_staff",
         "the number of the other employees (production, sales, service)"}},
       {},
       {{"administrative_staff", "15"}, {"non_administrative_staff", "60"}},
       "ok",
       {{"administrative_staff_ratio", "0.250000"}}},
      {"GRYN_PARD_PELNINGUMAS_4_1",
       "The net profit margin: the net profit per 100 of sales. It shows how much of each sale "
       "is left for the owners after every cost, interest and tax.",
       {{"net_profit", kNetProfit}, {"sales", kSales}},
       {},
       {{"net_profit", "45"}, {"sales", "900"}},
       "ok",
       {{"net_profit_to_sales_pct", "5.00"}}},
      {"GRYNOJO_VEIKL_RENTAB_ROD_4_2",
       "The profit percentage: the net profit per 100 of expenses. It shows what the enterprise "
       "earns on what it spends.",
       {{"net_profit", kNetProfit},
        {"total_expenses",
         "the total expenses of the period (cost of sales, operating and other expenses), from "
         "the income statement"}},
       {},
       {{"net_profit", "45"}, {"total_expenses", "855"}},
       "ok",
       {{"profit_pct", "5.26"}}},
      {"NUOSAVO_KAPITALO_PELNINGUMAS_4_3",
       "Return on equity (ROE): the net profit per 100 of the owners' capital. It measures the "
       "return the owners earn on what they put in and left in the enterprise.",
       {{"net_profit", kNetProfit},
        {"equity",
         "the equity (owners' capital), from the balance sheet; the average of the "
         "period's opening and closing equity is the usual choice"}},
       {},
       {{"net_profit", "45"}, {"equity", "300"}},
       "ok",
       {{"roe_pct", "15.00"}}},
      {"GRYNOJO_PINIGU_SRAUTO_GRI_IS_PARD_4_4",
       "The operating cash flow to sales ratio: the cash the operations brought in per 100 of "
       "sales. Unlike the profit margin it is not touched by accruals such as depreciation.",
       {{"operating_cash_flow", kOperatingCashFlow}, {"sales", kSales}},
       {},
       {{"operating_cash_flow", "72"}, {"sales", "900"}},
       "ok",
       {{"cash_flow_to_sales_pct", "8.00"}}},
      {"GRYN_PIN_SR_GRAZA_IS_TT_4_5",
       "The operating cash flow to current assets ratio: the cash the operations brought in per "
       "100 of current assets, a measure of how well the short-term assets produce cash.",
       {{"operating_cash_flow", kOperatingCashFlow}, {"current_assets", kCurrentAssets}},
       {},
       {{"operating_cash_flow", "72"}, {"current_assets", "240"}},
       "ok",
       {{"cash_flow_to_current_assets_pct", "30.00"}}},
      {"GRYN_PINIGU_SR_IR_PELNAS_4_6",
       "The cash flow to net profit ratio (quality of earnings): the operating cash flow per 100 "
       "of net profit. Well above 100 % the profit is backed by cash; well below it, profit is "
       "tied up in receivables or inventories.",
       {{"operating_cash_flow", kOperatingCashFlow}, {"net_profit", kNetProfit}},
       {},
       {{"operating_cash_flow", "72"}, {"net_profit", "45"}},
       "ok",
       {{"cash_flow_to_net_profit_pct", "160.00"}}},
      {"PINIGU_SR_IR_ISLAIDU_ATITIKIMAS_4_7",
       "The cash flow to total debt ratio: the operating cash flow per 100 of liabilities. It "
       "shows how much of its debt the enterprise could repay from one period's operations.",
       {{"operating_cash_flow", kOperatingCashFlow}, {"total_liabilities", kTotalLiabilities}},
       {},
       {{"operating_cash_flow", "72"}, {"total_liabilities", "360"}},
       "ok",
       {{"cash_flow_to_debt_pct", "20.00"}}},
      {"VISU_ISIP_APM_PINIG_KOEF_4_8",
       "Cash coverage of all liabilities: the operating cash flow per 100 of liabilities, for a "
       "positive cash flow. At 100 % one period's operations would pay every liability.",
       {{"operating_cash_flow", kOperatingCashFlow}, {"total_liabilities", kTotalLiabilities}},
       {},
       {{"operating_cash_flow", "90"}, {"total_liabilities", "360"}},
       "ok",
       {{"cash_coverage_pct", "25.00"}}},
  };
  // The reference stays valid for the whole run, which the span from RatioHelp depends on.
  return help;
}

}  // namespace

// One span covers the enterprise, staff and profitability forms together, unlike the separate
// per-group form and formula lists.
std::span<const FormHelp> RatioHelp() {
  return Help();
}

}  // namespace vertora
