// The mortgage payment plan as a schedule, for the schedule window's table
// and chart and for the report window's CSV.
#pragma once

#include "forms/schedule.h"
#include "investment/payment_plan.h"

namespace vertora {

// One row per period of PaymentPlanRows: month, payment, interest, capital
// covered and balance, the figures with two decimals as the plan text shows
// them. The totals add up the payments, interest and capital covered at full
// precision, so capital covered totals the amount lent. Undated: the chart
// draws a bar per 12 months.
Schedule PaymentPlanSchedule(const MortgagePlanInput& input);

}  // namespace vertora
