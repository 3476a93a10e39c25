// Turnover periods and inventory orders: items 12 to 19 of the economics
// page, each a single section on button 1.
#include <cmath>
#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// Each form here holds one section whose designated initializer leaves .button and .name out. As
// elsewhere, the enum names the input positions in order.
FormSpec CashTurnoverCycle() {
  enum { kPeriodDays, kAverageCash, kCashRevenue };
  return {
      "PINIGU_APYVARTOS_CIKLO_TRUKME_5_12",
      "12. Cash turnover cycle length",
      354,
      {{.inputs = {{1348, "period_days", N,
                    u"Accounting period length must be possitive natural number !!!"},
                   {1349, "average_cash", U,
                    u"Average cash balance must be real possitive number !!!"},
                   {1350, "cash_revenue", U, u"Cash revenue must be real possitive number !!!"}},
        .guards = {{[](Values v) { return v[kCashRevenue] == 0; }}},
        .results = {{1351, "cash_cycle_length", Days6, [](Values v) {
                       // An average cash balance of 5000 over a 360-day period with cash revenue
                       // of 90000 gives 5000 * 360 / 90000 = 20 days.
                       return v[kAverageCash] * v[kPeriodDays] / v[kCashRevenue];
                     }}}}}};
}

// A stock of 6000 against daily sales of 300 gives 6000 / 300 = 20 days in store; the guard tests
// daily sales, the divisor.
FormSpec ProductionStoringDays() {
  enum { kStock, kDailySales };
  return {
      "PPRODUKCIJOS_BUVIMO_SANDELIUOSE_L_DIEN_5_13",
      "13. Storing of production length period (days)",
      359,
      {{.inputs = {{1381, "production_stock", U,
                    u"Manufactured production stock must be real possitive number !!!"},
                   {1382, "average_daily_sales", U,
                    u"Average value of day production sales must be real possitive number !!!"}},
        .guards = {{[](Values v) { return v[kDailySales] == 0; }}},
        .results = {
            {1383, "storing_days", Days2, [](Values v) { return v[kStock] / v[kDailySales]; }}}}}};
}

// A cost of goods sold of 120000 over an average inventory of 20000 gives 120000 / 20000 = 6
// turns.
FormSpec InventoryTurnoverTimes() {
  enum { kCostOfGoodsSold, kAverageInventory };
  return {"ATSARGU_APYVARTUMAS_KARTAIS_5_14",
          "14. Inventory turnover (times)",
          355,
          {{.inputs = {{1357, "cost_of_goods_sold", U,
                        u"Inventories cost of sale must be real possitive number !!!"},
                       {1358, "average_inventory", U,
                        u"Average inventory value must be real possitive number !!!"}},
            .guards = {{[](Values v) { return v[kAverageInventory] == 0; }}},
            .results = {{1360, "inventory_turnover", Ratio2,
                         [](Values v) { return v[kCostOfGoodsSold] / v[kAverageInventory]; }}}}}};
}

// Shares ids 1357, 1358 and 1360 with InventoryTurnoverTimes, but sits in dialog 356 rather than
// 355. Here the divisor, and so the guard, is the cost of goods sold, and the day count is read as
// a real number (U).
FormSpec InventoryTurnoverDays() {
  enum { kCostOfGoodsSold, kAverageInventory, kPeriodDays };
  return {"ATSARGU_APYVARTUMAS_DIENOMIS_5_15",
          "15. Inventory turnover (days)",
          356,
          {{.inputs = {{1357, "cost_of_goods_sold", U,
                        u"Cost of sales must be real possitive number !!!"},
                       {1358, "average_inventory", U,
                        u"Average inventory value must be real possitive number !!!"},
                       {1359, "period_days", U, u"No. of days must be real possitive number !!!"}},
            .guards = {{[](Values v) { return v[kCostOfGoodsSold] == 0; }}},
            .results = {{1360, "inventory_turnover_days", Days2, [](Values v) {
                           // An average inventory of 20000, a cost of goods sold of 120000 and 360
                           // days give 20000 / 120000 * 360 = 60 days, the period divided by the
                           // turnover in times.
                           return v[kAverageInventory] / v[kCostOfGoodsSold] * v[kPeriodDays];
                         }}}}}};
}

// Sales of 500000 over average assets of 250000 give 2 turns.
FormSpec AssetTurnoverTimes() {
  enum { kSalesRevenue, kAverageAssets };
  return {"vTURTO_APYVARTUMAS_KARTAIS_5_16",
          "16. Asset turnover (times)",
          357,
          {{.inputs = {{1365, "sales_revenue", U,
                        u"Total sales revenue must be real possitive number !!!"},
                       {1366, "average_assets", U,
                        u"Average asset value must be real possitive number !!!"}},
            .guards = {{[](Values v) { return v[kAverageAssets] == 0; }}},
            .results = {{1367, "asset_turnover", Ratio2,
                         [](Values v) { return v[kSalesRevenue] / v[kAverageAssets]; }}}}}};
}

// Receivables of 50000 against sales of 600000 over 360 days give 50000 / 600000 * 360 = 30 days.
FormSpec ReceivablesTurnoverDays() {
  enum { kReceivables, kSales, kDays };
  return {
      "DEBITORINIO_ISISKOLINIMO_APYV_DIENOMIS_5_17",
      "17. Accounts receivable turnover (in days)",
      358,
      {{.inputs = {{1373, "accounts_receivable", U,
                    u"Accounts receivable must be real possitive number !!!"},
                   {1374, "sales", U, u"Sales must be real possitive number !!!"},
                   {1375, "period_days", N, u"No. of days must be possitive natural number !!!"}},
        .guards = {{[](Values v) { return v[kSales] == 0; }}},
        .results = {{1376, "receivables_turnover_days", Days2,
                     [](Values v) { return v[kReceivables] / v[kSales] * v[kDays]; }}}}}};
}

// EOQ = sqrt(2 × D × S / H): D yearly demand, H cost of storing one unit,
// S cost of executing one order.
enum { kEoqDemand, kEoqStoringCost, kEoqOrderCost };

// Shared by the guard and the result, so both see the same value. Demand 1200, order cost 50 and
// storing cost 3 give 2 * 1200 * 50 / 3 = 40000, whose root is an EOQ of 200. A zero storing cost
// yields infinity, or NaN when the numerator is also zero.
double EoqRadicand(Values v) {
  return 2 * v[kEoqDemand] * v[kEoqOrderCost] / v[kEoqStoringCost];
}

bool EoqStoringCostIsZero(Values v) {
  return v[kEoqStoringCost] == 0;
}

// An overflowing demand times a zero order cost makes the radicand NaN.
bool EoqRadicandHasNoRoot(Values v) {
  // A negative or NaN radicand is exactly when std::sqrt returns NaN. The radicand is negative
  // only when an input is negative, since otherwise every factor is non-negative.
  const double q = EoqRadicand(v);
  return q < 0 || std::isnan(q);
}

// The guard order matches the guard texts of OPTIMALUS_UZSAKYMAS_5_18 in Formulas. The inputs must
// follow the kEoq enum above, which the shared helpers index by.
FormSpec EconomicOrderQuantity() {
  return {
      "OPTIMALUS_UZSAKYMAS_5_18",
      "18. Economic Order Quantity (EOQ)",
      346,
      {{.inputs = {{1156, "yearly_demand", U,
                    u"Inventory demand during the year must be real possitive number !!!"},
                   {1157, "unit_storing_cost", U,
                    u"Expences of storing one inventory unit must be real possitive number !!!"},
                   {1158, "order_cost", U,
                    u"Order execution costs must be real possitive number !!!"}},
        .guards = {{EoqStoringCostIsZero}, {EoqRadicandHasNoRoot}},
        .results = {{1159, "eoq", Units4, [](Values v) { return std::sqrt(EoqRadicand(v)); }}}}}};
}

// Yearly ordering plus storing cost at order quantity Q.
FormSpec EconomicOrderValue() {
  // The enum follows this form's own input order (quantity, storing cost, demand, order cost),
  // which differs from the order of the EOQ form.
  enum { kOrderQuantity, kStoringCost, kDemand, kOrderCost };
  return {"INVESTICIJOS_I_ATSARGAS_ESANT_OUD_5_19",
          "19.  Economic Order Value",
          347,
          {{.inputs = {{1167, "eoq", U, u"EOQ must be real possitive number !!!"},
                       {1168, "unit_storing_cost", U,
                        u"Storing of one inventory unit must be real possitive number !!!"},
                       {1169, "yearly_demand", U,
                        u"Yearly inventory demand must be real possitive number !!!"},
                       {1161, "order_cost", U,
                        u"Order execution costs must be real possitive number !!!"}},
            .guards = {{[](Values v) { return v[kOrderQuantity] == 0; }}},
            .results = {{1170, "economic_order_value", Money, [](Values v) {
                           // At the EOQ the two halves balance: Q 200, storing cost 3, demand 1200
                           // and order cost 50 give 1200 / 200 * 50 = 300 for ordering plus 200 *
                           // 0.5 * 3 = 300 for storing, 600 in all.
                           return v[kDemand] / v[kOrderQuantity] * v[kOrderCost] +
                                  v[kOrderQuantity] * 0.5 * v[kStoringCost];
                         }}}}}};
}

// What each result computes, as people read it; the texts follow the lambdas' order.
const std::vector<FormFormulas>& Formulas() {
  // A function-local static built on first call, so TurnoverFormulas can hand out a span over it.
  // Each entry holds the form id, the result lines and the guard texts, plus intermediate lines
  // and shown names where needed. The EOQ entry adds eoq_squared, and the EOQ-value entry shows
  // its eoq input as "EOQ".
  static const std::vector<FormFormulas> formulas = {
      {"PINIGU_APYVARTOS_CIKLO_TRUKME_5_12",
       {{"cash_cycle_length", "Cash turnover cycle (days)",
         "average_cash * period_days / cash_revenue"}},
       {"cash_revenue == 0"}},
      {"PPRODUKCIJOS_BUVIMO_SANDELIUOSE_L_DIEN_5_13",
       {{"storing_days", "Days in store", "production_stock / average_daily_sales"}},
       {"average_daily_sales == 0"}},
      {"ATSARGU_APYVARTUMAS_KARTAIS_5_14",
       {{"inventory_turnover", "Inventory turnover (times)",
         "cost_of_goods_sold / average_inventory"}},
       {"average_inventory == 0"}},
      {"ATSARGU_APYVARTUMAS_DIENOMIS_5_15",
       {{"inventory_turnover_days", "Inventory turnover (days)",
         "average_inventory / cost_of_goods_sold * period_days"}},
       {"cost_of_goods_sold == 0"}},
      {"vTURTO_APYVARTUMAS_KARTAIS_5_16",
       {{"asset_turnover", "Asset turnover (times)", "sales_revenue / average_assets"}},
       {"average_assets == 0"}},
      {"DEBITORINIO_ISISKOLINIMO_APYV_DIENOMIS_5_17",
       {{"receivables_turnover_days", "Receivables turnover (days)",
         "accounts_receivable / sales * period_days"}},
       {"sales == 0"}},
      {"OPTIMALUS_UZSAKYMAS_5_18",
       {{"eoq", "Economic order quantity", "sqrt(eoq_squared)"}},
       {"unit_storing_cost == 0", "eoq_squared < 0 or isnan(eoq_squared)"},
       {{"eoq_squared", "EOQ squared", "2 * yearly_demand * order_cost / unit_storing_cost"}}},
      {"INVESTICIJOS_I_ATSARGAS_ESANT_OUD_5_19",
       {{"economic_order_value", "Yearly ordering and storing cost",
         "yearly_demand / eoq * order_cost + eoq * 0.5 * unit_storing_cost"}},
       {"eoq == 0"},
       {},
       {{"eoq", "EOQ"}}},
  };
  return formulas;
}

}  // namespace

std::span<const FormFormulas> TurnoverFormulas() {
  // The span views the static vector, so it stays valid after return.
  return Formulas();
}

std::span<const FormSpec> TurnoverForms() {
  // Listed in item order, 12 to 19; each builder runs once, when this static is first initialized.
  static const std::vector<FormSpec> forms = {
      CashTurnoverCycle(),     ProductionStoringDays(), InventoryTurnoverTimes(),
      InventoryTurnoverDays(), AssetTurnoverTimes(),    ReceivablesTurnoverDays(),
      EconomicOrderQuantity(), EconomicOrderValue(),
  };
  return forms;
}

}  // namespace vertora
