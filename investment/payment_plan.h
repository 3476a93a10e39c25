// The mortgage payment plan: the inputs the plan form stores, the plan text
// and the one report window that shows it.
#pragma once

#include <string>
#include <vector>

#include "report/report_window.h"

namespace vertora {

// More rows than anyone reads or prints; also keeps the text small.
inline constexpr int kMaxPlanPeriods = 10000;

struct MortgagePlanInput {
  double amount = 0;
  double ratePercent = 0;  // per period
  double periods = 0;      // a whole number, 0 to kMaxPlanPeriods
};

// The inputs of the last plan the form accepted; they live for the whole run.
MortgagePlanInput& StoredMortgagePlanInput();

// One period of the plan, at full double precision.
struct PlanRow {
  int period = 0;  // from 1
  double payment = 0;
  double interest = 0;
  double capitalCovered = 0;
  double balance = 0;  // still owed after the payment
};

// The rows of the plan, one per period. Each balance is
// BalanceAfterPayments after that many payments, so the plan and the balance
// form always agree. The last payment settles whatever is left: the last
// balance is exactly zero, or not a number when the plan's figures are not
// finite.
std::vector<PlanRow> PaymentPlanRows(const MortgagePlanInput& input);

// The plan text: a title, the column header, one row per period with the
// payment, interest, capital covered and the balance left, and a closing
// notice. Lines end in CR LF except the last. Rows beyond kMaxPlanPeriods
// are never produced.
std::u16string BuildPaymentPlanText(const MortgagePlanInput& input);

// The plan as CSV for spreadsheets, UTF-8 with CR LF line ends as RFC 4180
// writes them: the CSV of PaymentPlanSchedule, a header line of column names
// and one row per period with the figures as the plan shows them, in cents.
std::string BuildPaymentPlanCsv(const MortgagePlanInput& input);

// The single report window of the run, showing the plan of
// StoredMortgagePlanInput() afresh at every opening; its View menu shows the
// same plan as a table and a chart.
ReportWindow& PaymentPlanReport();

}  // namespace vertora
