/*
 * Turns a MortgagePlanInput into a Schedule: its inputs, a note, five columns, chart settings, one
 * text row per PlanRow and a totals row. Every figure is formatted through AppendResult with
 * formats::Money.
 */
#include "investment/payment_plan_schedule.h"

#include <string>

#include "forms/calculator_form.h"

namespace vertora {
namespace {

// The indices follow the order of schedule.columns below, and the chart refers to columns by them,
// so the two orders must change together.
enum Column { kMonth, kPayment, kInterest, kCapitalCovered, kBalance };

std::string MoneyText(double value) {
  std::string text;
  AppendResult(text, formats::Money, value);
  return text;
}

// A whole number of periods as typed; anything else as a figure.
std::string PeriodsText(double periods) {
  // The 1e15 bound keeps the cast in range of long long. For example 360 prints "360", while 12.5
  // or -1 go through MoneyText.
  const bool whole = periods >= 0 && periods <= 1e15 && periods == static_cast<long long>(periods);
  return whole ? std::to_string(static_cast<long long>(periods)) : MoneyText(periods);
}

}  // namespace

Schedule PaymentPlanSchedule(const MortgagePlanInput& input) {
  using Kind = ScheduleColumn::Kind;
  Schedule schedule;
  schedule.title = "Mortgage payment plan";
  schedule.inputs = {{"Amount", MoneyText(input.amount)},
                     {"Interest rate per period, %", MoneyText(input.ratePercent)},
                     {"Periods", PeriodsText(input.periods)}};
  // The plan keeps its own arithmetic, so its rows need not add up to the cent.
  schedule.note =
      "Figures are rounded from exact values; the loan planner gives a schedule in whole cents.";
  schedule.columns = {{"month", "Month", Kind::Count},
                      {"payment", "Payment", Kind::Money},
                      {"interest", "Interest", Kind::Money},
                      {"capital_covered", "Capital covered", Kind::Money},
                      {"balance", "Balance", Kind::Money}};
  // With date -1 there is no date column, so the chart groups rows by rowsPerYear.
  schedule.chart = {.balance = kBalance,
                    .interest = kInterest,
                    .principal = kCapitalCovered,
                    .date = -1,
                    .rowsPerYear = 12};

  const std::vector<PlanRow> rows = PaymentPlanRows(input);
  schedule.rows.reserve(rows.size());
  // The totals are summed from the unrounded values, not from the rounded cells.
  double payments = 0;
  double interest = 0;
  double capitalCovered = 0;
  for (const PlanRow& row : rows) {
    schedule.rows.push_back({std::to_string(row.period), MoneyText(row.payment),
                             MoneyText(row.interest), MoneyText(row.capitalCovered),
                             MoneyText(row.balance)});
    payments += row.payment;
    interest += row.interest;
    capitalCovered += row.capitalCovered;
  }
  // The month and balance columns get empty total cells.
  schedule.totals = {"", MoneyText(payments), MoneyText(interest), MoneyText(capitalCovered), ""};
  return schedule;
}

}  // namespace vertora
