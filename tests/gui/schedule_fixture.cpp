/*
 * Makes a dated schedule from the payment plan's: a Date column goes in at index 1 of the columns,
 * of each row and of the totals, and the chart indexes follow that shifted layout.
 */
#include "tests/gui/schedule_fixture.h"

#include "forms/calendar.h"
#include "investment/payment_plan_schedule.h"

namespace vertora::gui_test {

Schedule DatedLoanSchedule(int periods) {
  constexpr CivilDate kFirstPayment{2027, 1, 31};
  Schedule schedule = PaymentPlanSchedule({200000, 0.5, double(periods)});
  schedule.title = "Loan schedule";
  schedule.inputs.emplace_back("First payment", FormatIsoDate(kFirstPayment));
  schedule.columns.insert(schedule.columns.begin() + 1,
                          {"date", "Date", ScheduleColumn::Kind::Date});
  for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
    auto& row = schedule.rows[i];
    // Row i is dated i months after the first payment, so row 1 falls on 2027-02-28.
    row.insert(row.begin() + 1, FormatIsoDate(AddMonths(kFirstPayment, int(i))));
  }
  schedule.totals.insert(schedule.totals.begin() + 1, "");
  schedule.chart = {.balance = 5, .interest = 3, .principal = 4, .date = 1, .rowsPerYear = 12};
  return schedule;
}

}  // namespace vertora::gui_test
