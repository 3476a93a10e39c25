#include "investment/payment_plan.h"

#include <string>

#include "forms/number_text.h"
#include "forms/utf.h"
#include "investment/annuity.h"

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

void AppendRow(std::string& text, int period, double payment, double interest,
               double capitalCovered, double balance) {
  text += std::to_string(period);
  text += " month: ";
  AppendResult(text, ResultFormat::TwoDecimals, payment);
  for (double value : {interest, capitalCovered, balance}) {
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

std::u16string BuildPaymentPlanText(const MortgagePlanInput& input) {
  const int rows = RowCount(input.periods);
  std::string text;
  text.reserve(200 + 60 * static_cast<std::size_t>(rows));
  text += "MORTGAGE CALCULATOR";
  text += kCrLf;
  text += std::string(50, ' ') + kCrLf;
  text += kColumnHeader;
  text += kCrLf;
  text += kRule + kCrLf;

  // Full double precision throughout; only the printed figures are rounded.
  const double r = input.ratePercent / 100;
  const double payment = AnnuityPayment(input.amount, input.ratePercent, input.periods);
  double balance = input.amount;
  for (int period = 1; period < rows; ++period) {
    const double interest = balance * r;
    const double capitalCovered = payment - interest;
    const double newBalance = balance - capitalCovered;
    AppendRow(text, period, payment, interest, capitalCovered, newBalance);
    balance = newBalance;
  }
  // The last payment settles whatever is left, so the plan ends at exactly
  // zero instead of a rounding remainder such as "-0.00".
  if (rows > 0) {
    const double interest = balance * r;
    AppendRow(text, rows, balance + interest, interest, balance, 0.0);
  }

  text += kRule + kCrLf;
  text += kPublisherNotice;
  return U16(text);
}

ReportWindow& PaymentPlanReport() {
  static ReportWindow window([] { return BuildPaymentPlanText(StoredMortgagePlanInput()); });
  return window;
}

}  // namespace vertora
