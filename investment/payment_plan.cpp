#include "investment/payment_plan.h"

#include <string>

#include "forms/number_text.h"
#include "forms/utf.h"
#include "investment/annuity.h"
#include "investment/payment_plan_schedule.h"

namespace vertora {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kColumnHeader[] =
    " \u2022MONTHS  \u2022PAYMENT     \u2022INTEREST  \u2022CAPITAL COV.   "
    "\u2022UNCOVERED CAPITAL BALANCE";
constexpr char kPublisherNotice[] = "Vertora v1.4 - business finance calculator";
const std::string kRule(58, '_');

int RowCount(double periods) {
  if (!(periods > 0)) return 0;  // NaN too
  if (periods > kMaxPlanPeriods) return kMaxPlanPeriods;
  return static_cast<int>(periods);
}

void AppendRow(std::string& text, const PlanRow& row) {
  text += std::to_string(row.period);
  text += " month: ";
  AppendResult(text, ResultFormat::TwoDecimals, row.payment);
  for (double value : {row.interest, row.capitalCovered, row.balance}) {
    text += "\t\t";
    AppendResult(text, ResultFormat::TwoDecimals, value);
  }
  text += kCrLf;
}

}  // namespace

MortgagePlanInput& StoredMortgagePlanInput() {
  static MortgagePlanInput input;
  return input;
}

std::vector<PlanRow> PaymentPlanRows(const MortgagePlanInput& input) {
  const int count = RowCount(input.periods);
  std::vector<PlanRow> rows;
  rows.reserve(static_cast<std::size_t>(count));
  // Each balance comes from the closed form rather than from the row before:
  // a running balance would multiply every rounding error by 1 + r a row,
  // and the plan would drift away from the balance form. The capital covered
  // is the step between two balances, so it never shows as "-0.00".
  const double r = input.ratePercent / 100;
  const double payment = AnnuityPayment(input.amount, input.ratePercent, input.periods);
  double balance = input.amount;
  for (int period = 1; period < count; ++period) {
    const double interest = balance * r;
    const double newBalance =
        BalanceAfterPayments(input.amount, input.ratePercent, input.periods, period);
    rows.push_back({period, payment, interest, balance - newBalance, newBalance});
    balance = newBalance;
  }
  // The last payment settles whatever is left: the plan ends at exactly zero
  // when its figures are finite, and shows the not-a-number they give when
  // they are not.
  if (count > 0) {
    const double interest = balance * r;
    rows.push_back({count, balance + interest, interest, balance, balance - balance});
  }
  return rows;
}

std::u16string BuildPaymentPlanText(const MortgagePlanInput& input) {
  const std::vector<PlanRow> rows = PaymentPlanRows(input);
  std::string text;
  text.reserve(200 + 60 * rows.size());
  text += "MORTGAGE CALCULATOR";
  text += kCrLf;
  text += std::string(50, ' ') + kCrLf;
  text += kColumnHeader;
  text += kCrLf;
  text += kRule + kCrLf;
  for (const PlanRow& row : rows) AppendRow(text, row);
  text += kRule + kCrLf;
  text += kPublisherNotice;
  return U16(text);
}

std::string BuildPaymentPlanCsv(const MortgagePlanInput& input) {
  return ScheduleCsv(PaymentPlanSchedule(input), /*crlf=*/true);
}

ReportWindow& PaymentPlanReport() {
  static ReportWindow window([] { return BuildPaymentPlanText(StoredMortgagePlanInput()); },
                             [] { return BuildPaymentPlanCsv(StoredMortgagePlanInput()); },
                             [] { return PaymentPlanSchedule(StoredMortgagePlanInput()); });
  return window;
}

}  // namespace vertora
