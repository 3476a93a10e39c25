/*
 * Three mortgage forms: the payment per period, the payment plan and the balance left after some
 * payments. The payment and balance results call AnnuityPayment and BalanceAfterPayments. The plan
 * form has no result; its action stores the inputs in the shared StoredMortgagePlanInput and opens
 * the report window that reads them. The formula texts reuse one list of annuity terms.
 * CreateMortgageMenu builds a three-choice menu whose entries find their forms by class name when
 * the menu is built.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/choice_menu.h"
#include "investment/annuity.h"
#include "investment/investment_forms.h"
#include "investment/payment_plan.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

constexpr char16_t kAmountMessage[] = u"Mortgage ammount must be real possitive number !!!";
constexpr char16_t kRateMessage[] = u"Period interest rate must be real possitive number !!!";
constexpr char16_t kPeriodsMessage[] = u"No. of periods must be possitive natural number !!!";

// All three forms list amount, rate and periods first. kPaymentsMade exists only on the prepaid
// form.
enum { kAmount, kRate, kPeriods, kPaymentsMade };

// Stores the accepted inputs and shows their plan; the window reads them
// when it opens.
void OpenPaymentPlan(DialogHost& host, Values v) {
  // Must come before runModal: the report window is one static whose builders read
  // StoredMortgagePlanInput when they run. Each opening replaces the inputs of the one before.
  StoredMortgagePlanInput() = {v[kAmount], v[kRate], v[kPeriods]};
  // The plan's row count is capped at kMaxPlanPeriods both here, by the form's guard, and in the
  // plan itself.
  host.runModal(PaymentPlanReport());
}

// Built once on first use. OpenOn hands out references into this vector, so it must outlive every
// menu.
const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"PASKOLOS_6_7",
       "7. Mortgage calculator",
       366,
       {{.inputs = {{1442, "mortgage_amount", U, kAmountMessage},
                    {1443, "interest_rate_pct", U, kRateMessage},
                    {1444, "periods", N, kPeriodsMessage}},
         .guards = {},
         .results = {{1445, "period_payment", Money,
                      [](Values v) {
                        // Example: 200000 at 0.5 % over 360 periods pays 1199.10 a period.
                        return AnnuityPayment(v[kAmount], v[kRate], v[kPeriods]);
                      }}}}}},
      {"PASKOLOS_GRAF_6_7",
       "7. Mortgage calculator",
       369,
       {{.inputs = {{1442, "mortgage_amount", U, kAmountMessage},
                    {1443, "interest_rate_pct", U, kRateMessage},
                    {1444, "periods", N, kPeriodsMessage}},
         .guards = {{[](Values v) { return v[kPeriods] > kMaxPlanPeriods; },
                     u"No. of periods must not exceed 10000 !!!"}},
         .results = {},  // the plan shows in the report window
         .action = OpenPaymentPlan}}},
      {"PASKOLOS_DALINAI_APMOKETOS_6_7",
       "7. Prepaid mortgage calculator",
       370,
       {{.inputs = {{1452, "mortgage_amount", U, kAmountMessage},
                    {1453, "interest_rate_pct", U, kRateMessage},
                    {1454, "periods", N, kPeriodsMessage},
                    {1457, "payments_made", N,
                     u"Number of payments must be possitive natural number !!!"}},
         .guards = {},
         .results = {{1455, "balance_after_payments", Money,
                      [](Values v) {
                        // Example: the same loan after 120 payments still owes 167371.45.
                        return BalanceAfterPayments(v[kAmount], v[kRate], v[kPeriods],
                                                    v[kPaymentsMade]);
                      }}}}}},
  };
  return forms;
}

// The annuity as AnnuityPayment and BalanceAfterPayments compute it: the
// share of the loan m payments repay is 1 - (1 + r)^-m, worked out from
// log1p and expm1; at a rate too small to move 1 + r the loan is split evenly.
const std::vector<FormulaLine> kAnnuityTerms = {
    {"rate", "rate per period", "interest_rate_pct / 100"},
    {"log_growth", "ln(1 + rate)", "log1p(rate)"},
    {"repaid_share", "share the payments repay", "-expm1(-(periods * log_growth))"},
    {"share_left", "share the payments left repay",
     "-expm1(-((periods - payments_made) * log_growth))"},
};
// Shared by all three formula entries, so the rate input reads the same in each.
const std::vector<ShownName> kAnnuityNames = {{"interest_rate_pct", "interest rate %"}};

const std::vector<FormFormulas>& Formulas() {
  // The plan entry has no results, matching its form. Its guard text restates the periods limit.
  static const std::vector<FormFormulas> formulas = {
      {"PASKOLOS_6_7",
       {{"period_payment", "Payment per period",
         "if(1 + rate == 1, mortgage_amount / periods, "
         "(mortgage_amount * rate) / repaid_share)"}},
       {},
       kAnnuityTerms,
       kAnnuityNames},
      {"PASKOLOS_GRAF_6_7", {}, {"periods > 10000"}, {}, kAnnuityNames},
      {"PASKOLOS_DALINAI_APMOKETOS_6_7",
       {{"balance_after_payments", "Balance after the payments made",
         "if(1 + rate == 1, mortgage_amount * (periods - payments_made) / periods, "
         "(mortgage_amount * share_left) / repaid_share)"}},
       {},
       kAnnuityTerms,
       kAnnuityNames},
  };
  return formulas;
}

// The menu choice that opens the form of this class.
Choice OpenOn(int radio, std::string_view className) {
  // Runs once for each choice while CreateMortgageMenu builds the menu.
  for (const FormSpec& form : Forms()) {
    if (form.className == className) {
      // Captures a reference into the static vector, which lives until program exit, so the
      // factory can create a form long after OpenOn returns.
      return {radio, [&form] { return std::make_unique<CalculatorForm>(form); }};
    }
  }
  // A class name missing from Forms() throws when the menu is built, not when the choice is
  // picked.
  throw std::logic_error("no mortgage form " + std::string(className));
}

}  // namespace

// A view of the static forms table; nothing is copied.
std::span<const FormSpec> MortgageForms() {
  return Forms();
}

// A view of the static formula texts, in the forms' order.
std::span<const FormFormulas> MortgageFormulas() {
  return Formulas();
}

std::unique_ptr<Dialog> CreateMortgageMenu() {
  // Each choice pairs a radio control with the form of one class. All three lookups run here, so a
  // missing class fails at once.
  return std::make_unique<ChoiceMenu>(
      368, std::vector<Choice>{OpenOn(1447, "PASKOLOS_6_7"), OpenOn(1448, "PASKOLOS_GRAF_6_7"),
                               OpenOn(1449, "PASKOLOS_DALINAI_APMOKETOS_6_7")});
}

}  // namespace vertora
