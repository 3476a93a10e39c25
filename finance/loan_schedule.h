// A loan's repayment schedule to the cent: annuity (equal payments) or
// linear (equal principal) loans, 1 to 52 payments a year, extra
// repayments that shorten the term or lower the payment, and payment dates.
//
// Every figure is whole cents. Each period's interest is the balance times
// the rate as typed, rounded half up exactly; the last payment takes
// whatever rounding is left, so the principal and extras add up to the loan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finance/decimal_text.h"
#include "finance/extra_list.h"
#include "forms/calendar.h"
#include "forms/schedule.h"

namespace vertora {

// More rows than anyone reads or prints.
inline constexpr int kMaxLoanPayments = 10000;

enum class LoanType {
  Annuity,  // equal payments
  Linear,   // equal principal parts, interest on top
};

// What extra repayments buy.
enum class ExtraEffect {
  Term,     // the payment stays, the loan ends sooner
  Payment,  // the end stays: after each extra the payment (linear: the
            // principal part) is worked out again over the payments left
};

struct LoanRequest {
  std::int64_t amountCents = 0;  // > 0
  DecimalRate rate = {};         // nominal annual percent
  int payments = 1;              // 1 to kMaxLoanPayments
  int perYear = 12;              // IsPaymentFrequency
  LoanType type = LoanType::Annuity;
  std::optional<CivilDate> firstDate = {};  // of payment 1; undated without
  std::vector<ExtraRepayment> extras = {};  // within 1 to payments; overlaps add up
  ExtraEffect effect = ExtraEffect::Term;
};

struct LoanRow {
  int number = 0;  // from 1
  std::optional<CivilDate> date = {};
  std::int64_t payment = 0;  // principal + interest
  std::int64_t interest = 0;
  std::int64_t principal = 0;
  std::int64_t extra = 0;    // paid with this payment, on top of it
  std::int64_t balance = 0;  // still owed afterwards
};

struct LoanSchedule {
  std::vector<LoanRow> rows = {};  // up to the payment that leaves 0 owed
  std::int64_t firstPayment = 0;
  std::int64_t lastPayment = 0;
  std::int64_t totalInterest = 0;
  std::int64_t totalPaid = 0;      // payments and extras: amount + total interest
  std::int64_t interestSaved = 0;  // interest without the extras minus with them
  // Plain words when the request cannot be scheduled (then there are no
  // rows): a figure outside its range, or totals past 64-bit cents.
  std::u16string error = {};
};

// 1, 2, 4, 12, 26 or 52.
bool IsPaymentFrequency(int perYear);

// "annuity" / "linear" and "term" / "payment", as vertora-calc names them.
std::string LoanTypeName(LoanType type);
std::string ExtraEffectName(ExtraEffect effect);

// One period's interest on `balanceCents` at `annualPercent` paid
// `perYear` times a year: balance × rate / (100 × perYear), rounded half up
// exactly. Nothing when it does not fit in 64 bits, or for a negative
// balance or rate or a frequency IsPaymentFrequency refuses.
std::optional<std::int64_t> PeriodInterest(std::int64_t balanceCents,
                                           const DecimalRate& annualPercent, int perYear);

// The date of payment `number` (from 1): whole months after `first` for 1
// to 12 payments a year, clamped to the end of shorter months and always
// counted from `first` (Jan 31, Feb 28, Mar 31); every 14 or 7 days for 26
// and 52.
CivilDate PaymentDate(const CivilDate& first, int number, int perYear);

LoanSchedule BuildLoanSchedule(const LoanRequest& request);

// The annuity payment of `request` before it is rounded to the cent, in
// cents: B·r / (1 − (1+r)^−n), or B / n at a rate of 0.
double ExactAnnuityPayment(const LoanRequest& request);

// The annuity schedule of `request` without its extras, every payment but
// the last `paymentCents`: what a payment a cent apart would give.
LoanSchedule BuildLoanScheduleAtPayment(const LoanRequest& request, std::int64_t paymentCents);

// The schedule as a table for the hosts: columns number, date, payment,
// interest, principal, extra and balance, figures as "1234.56", totals of
// the money columns but the balance, and the inputs it was made from.
Schedule LoanScheduleTable(const LoanRequest& request, const LoanSchedule& schedule);

}  // namespace vertora
