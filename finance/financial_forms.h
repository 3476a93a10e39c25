// The worksheets of the financial calculator tab, each a short declarative
// description like every other calculator form.
#pragma once

#include <span>

#include "forms/calculator_form.h"
#include "forms/form_help.h"

namespace vertora {

// Time value of money (TVM) and interest rate conversion (ICONV).
std::span<const FormSpec> TimeValueForms();

// Net present value, every internal rate of return, MIRR and payback of
// periodic cash flows (CASH_FLOWS), and of dated ones (DATED_CASH_FLOWS).
std::span<const FormSpec> CashFlowForms();

// The loan planner (LOAN_PLANNER): a loan's schedule to the cent.
std::span<const FormSpec> LoanPlannerForms();

// Depreciation schedules (DEPRECIATION).
std::span<const FormSpec> DepreciationForms();

// Bond price and yield, accrued interest, durations and coupon dates (BOND).
std::span<const FormSpec> BondForms();

// Days between dates and a date plus days (DATE).
std::span<const FormSpec> DateForms();

// One- and two-variable statistics with four regressions (STATISTICS).
std::span<const FormSpec> StatisticsForms();

// Worksheets of solve keys: profit margin and markup (PROFIT_MARGIN),
// percent and compound change (PERCENT_CHANGE), break-even (BREAK_EVEN).
std::span<const FormSpec> SolveKeyForms();

// The manual's words for the worksheets (forms/form_help.h).
std::span<const FormHelp> WorksheetHelp();

}  // namespace vertora
