// A dated loan schedule for the schedule window's tests, screenshots and
// print test, made from the mortgage plan with a payment date per row.
#pragma once

#include "forms/schedule.h"

namespace vertora::gui_test {

// 200000 at 0.5 % a month, paid monthly from 2027-01-31: columns number,
// date, payment, interest, capital covered and balance.
Schedule DatedLoanSchedule(int periods);

}  // namespace vertora::gui_test
