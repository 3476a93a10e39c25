// What every loan schedule keeps, whatever the loan: the tests check it on
// thousands of random loans and the fuzz target on every input it builds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "finance/loan_schedule.h"

namespace vertora::fuzz {

// The months between two dates' months, ignoring days.
inline long MonthsApart(const CivilDate& from, const CivilDate& to) {
  return (static_cast<long>(to.year) - from.year) * 12 + (to.month - from.month);
}

// A payment's date, checked against the rule rather than recomputed the
// same way: whole months from the first date with the day clamped, or
// whole weeks.
inline bool FollowsDateRule(const CivilDate& first, const CivilDate& date, int number,
                            int perYear) {
  if (perYear > 12) return DayNumber(date) - DayNumber(first) == 364L / perYear * (number - 1);
  return MonthsApart(first, date) == 12L / perYear * (number - 1) &&
         date.day == std::min(first.day, DaysInMonth(date.year, date.month));
}

// The first invariant `schedule` breaks, in words; empty when it keeps them
// all. `request` must be one that BuildLoanSchedule accepts.
inline std::string LoanScheduleFault(const LoanRequest& request, const LoanSchedule& schedule) {
  const std::vector<LoanRow>& rows = schedule.rows;
  if (!schedule.error.empty()) return "a valid request was refused";
  if (rows.empty()) return "no rows";
  if (rows.size() > static_cast<std::size_t>(request.payments)) return "more rows than payments";

  std::vector<std::int64_t> asked(static_cast<std::size_t>(request.payments), 0);
  for (const ExtraRepayment& extra : request.extras) {
    for (int k = extra.first; k <= extra.last; ++k) {
      std::int64_t& sum = asked[static_cast<std::size_t>(k - 1)];
      sum = __builtin_add_overflow(sum, extra.cents, &sum) ? INT64_MAX : sum;
    }
  }

  Int128 principal = 0, extras = 0, interest = 0, paid = 0;
  std::int64_t balance = request.amountCents;
  std::int64_t regular = 0;  // the annuity payment or the linear principal part
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LoanRow& row = rows[i];
    const bool last = i + 1 == rows.size();
    const std::string at = "row " + std::to_string(row.number) + ": ";
    if (row.number != static_cast<int>(i) + 1) return at + "numbered out of order";
    if (row.payment < 0 || row.interest < 0 || row.principal < 0 || row.extra < 0 ||
        row.balance < 0) {
      return at + "a negative figure";
    }
    if (row.payment != row.principal + row.interest) return at + "payment != principal + interest";
    if (Int128{row.balance} != Int128{balance} - row.principal - row.extra) {
      return at + "balance != previous - principal - extra";
    }
    if (PeriodInterest(balance, request.rate, request.perYear) != row.interest) {
      return at + "interest is not the previous balance's";
    }
    if (request.rate.digits == 0 && row.interest != 0) return at + "interest at a zero rate";
    if (row.extra != std::min(asked[i], balance - row.principal)) {
      return at + "extra is not the one asked for, capped at the balance";
    }
    if (row.number == request.payments && row.principal != balance) {
      return at + "the last possible payment leaves a balance";
    }
    if (last ? row.balance != 0 : row.balance == 0)
      return at + "the schedule ends at the wrong row";

    // The regular part stays put, except right after an extra that lowers the payment; and
    // the final row settles whatever is left.
    const std::int64_t part = request.type == LoanType::Annuity ? row.payment : row.principal;
    const bool mayChange =
        i == 0 || (request.effect == ExtraEffect::Payment && rows[i - 1].extra > 0);
    if (mayChange) regular = part;
    if (!last && part != regular) return at + "the regular payment changed";

    if (request.firstDate.has_value() != row.date.has_value()) return at + "dated wrongly";
    if (row.date && !FollowsDateRule(*request.firstDate, *row.date, row.number, request.perYear)) {
      return at + "the date breaks the dates rule";
    }
    principal += row.principal;
    extras += row.extra;
    interest += row.interest;
    paid += Int128{row.payment} + row.extra;
    balance = row.balance;
  }
  if (principal + extras != request.amountCents) return "principal + extras != amount";
  if (interest != schedule.totalInterest) return "total interest is not the interest column's sum";
  if (Int128{schedule.totalPaid} != Int128{request.amountCents} + schedule.totalInterest ||
      paid != schedule.totalPaid) {
    return "total paid != amount + total interest";
  }
  if (schedule.firstPayment != rows.front().payment ||
      schedule.lastPayment != rows.back().payment) {
    return "first or last payment is not the rows'";
  }
  if (request.extras.empty() && schedule.interestSaved != 0) return "interest saved without extras";
  if (request.effect == ExtraEffect::Term && schedule.interestSaved < 0) {
    return "extras that shorten the term cost interest";
  }
  return {};
}

}  // namespace vertora::fuzz
