#include "finance/loan_schedule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vertora {
namespace {

constexpr std::array<int, 6> kPaymentFrequencies = {1, 2, 4, 12, 26, 52};
constexpr std::int64_t kMaxCents = std::numeric_limits<std::int64_t>::max();

constexpr char16_t kAmountMessage[] = u"The loan amount must be more than 0.";
constexpr char16_t kPaymentsMessage[] =
    u"The number of payments must be a whole number from 1 to 10000.";
constexpr char16_t kFrequencyMessage[] = u"Payments per year must be 1, 2, 4, 12, 26 or 52.";
constexpr char16_t kRateMessage[] = u"The interest rate must be a decimal number of at least 0.";
constexpr char16_t kDateMessage[] = u"The date of the first payment does not exist.";
constexpr char16_t kExtrasMessage[] =
    u"Extra repayments must fall on the loan's payments and must not be negative.";
constexpr char16_t kTooLargeMessage[] =
    u"The figures of this loan are too large to count in cents: enter a smaller amount or a "
    u"lower rate.";

// Adds `value` to `total`; false instead of wrapping round.
bool AddTo(std::int64_t& total, std::int64_t value) {
  return !__builtin_add_overflow(total, value, &total);
}

// A double of whole cents rounded half up; nothing past 64 bits (or NaN).
std::optional<std::int64_t> RoundedCents(double cents) {
  const double rounded = std::floor(cents + 0.5);
  if (!(rounded >= 0 && rounded < 0x1p63)) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

std::u16string RequestError(const LoanRequest& request) {
  if (request.amountCents <= 0) return kAmountMessage;
  if (request.payments < 1 || request.payments > kMaxLoanPayments) return kPaymentsMessage;
  if (!IsPaymentFrequency(request.perYear)) return kFrequencyMessage;
  if (request.rate.digits < 0 || request.rate.scale < 0 || request.rate.scale > kMaxRateScale) {
    return kRateMessage;
  }
  if (request.firstDate && !IsCalendarDate(*request.firstDate)) return kDateMessage;
  for (const ExtraRepayment& extra : request.extras) {
    if (extra.first < 1 || extra.first > extra.last || extra.last > request.payments ||
        extra.cents < 0) {
      return kExtrasMessage;
    }
  }
  return {};
}

// The extra asked for with each payment, overlapping entries added, for
// payments asked in increasing order. A sum past 64 bits stands as the
// largest amount: no balance is larger, and an extra never takes more than
// the balance. Keeps only the entries' ends, so a long loan costs nothing.
class ExtraSchedule {
 public:
  explicit ExtraSchedule(const std::vector<ExtraRepayment>& extras) {
    changes_.reserve(2 * extras.size());
    for (const ExtraRepayment& extra : extras) {
      changes_.push_back({extra.first, extra.cents});
      changes_.push_back({extra.last + 1, -Int128{extra.cents}});
    }
    std::sort(changes_.begin(), changes_.end(),
              [](const Change& a, const Change& b) { return a.payment < b.payment; });
  }

  std::int64_t At(int payment) {
    for (; next_ < changes_.size() && changes_[next_].payment <= payment; ++next_) {
      running_ += changes_[next_].amount;
    }
    return static_cast<std::int64_t>(std::min<Int128>(running_, kMaxCents));
  }

 private:
  struct Change {
    int payment;
    Int128 amount;
  };
  std::vector<Change> changes_;
  std::size_t next_ = 0;
  Int128 running_ = 0;
};

// Works out the regular part of the payments that repay `balance` in
// `remaining` payments: the whole annuity payment, or the principal part of
// a linear loan.
class RegularAmount {
 public:
  // The annuity payment at full precision, in cents.
  static double Exact(double balance, double periodRate, int remaining) {
    return balance * periodRate / -std::expm1(-remaining * std::log1p(periodRate));
  }

  explicit RegularAmount(const LoanRequest& request)
      : type_(request.type),
        rate_(request.rate),
        perYear_(request.perYear),
        periodRate_(DecimalRateValue(request.rate) / (100.0 * request.perYear)) {}

  std::optional<std::int64_t> operator()(std::int64_t balance, int remaining) const {
    if (type_ == LoanType::Linear || rate_.digits == 0) return DivideHalfUp(balance, remaining);
    // P = B·r / (1 − (1+r)^−n), with the denominator in a form that keeps its digits for
    // small r. A double is exact enough here: the payment is a rounded figure by nature, and
    // the last payment settles the difference.
    const std::optional<std::int64_t> payment =
        RoundedCents(Exact(static_cast<double>(balance), periodRate_, remaining));
    // P exceeds B·r, so rounded half up it is at least the first period's interest, which is
    // B·r rounded exactly. A double can fall a cent short where B·r ends in half a cent (at
    // rates so high that P is nearly B·r); the payment would then follow the interest down.
    const std::optional<std::int64_t> interest = PeriodInterest(balance, rate_, perYear_);
    if (!payment || !interest) return std::nullopt;
    return std::max(*payment, *interest);
  }

 private:
  LoanType type_;
  DecimalRate rate_;
  int perYear_;
  double periodRate_;
};

// Works out a valid request period by period and hands each row to
// `onRow`, which returns false when its sums pass 64 bits. False when a
// figure does not fit.
// `payment`, when given, is the first regular amount instead of the one worked out.
template <typename OnRow>
bool RunSchedule(const LoanRequest& request, OnRow onRow,
                 std::optional<std::int64_t> payment = std::nullopt) {
  const RegularAmount regularAmount(request);
  std::optional<std::int64_t> regular =
      payment ? payment : regularAmount(request.amountCents, request.payments);
  if (!regular) return false;

  ExtraSchedule extras(request.extras);
  std::int64_t balance = request.amountCents;
  for (int number = 1; number <= request.payments && balance > 0; ++number) {
    LoanRow row;
    row.number = number;
    if (request.firstDate) row.date = PaymentDate(*request.firstDate, number, request.perYear);
    const std::optional<std::int64_t> interest =
        PeriodInterest(balance, request.rate, request.perYear);
    if (!interest) return false;
    row.interest = *interest;
    // An annuity payment below the interest can only come of rounding at absurd rates: then
    // nothing is repaid until the last payment.
    row.principal = request.type == LoanType::Annuity
                        ? std::max<std::int64_t>(*regular - *interest, 0)
                        : *regular;
    if (number == request.payments || row.principal >= balance) row.principal = balance;
    row.payment = row.principal;
    if (!AddTo(row.payment, row.interest)) return false;
    balance -= row.principal;
    row.extra = std::min(extras.At(number), balance);
    balance -= row.extra;
    row.balance = balance;
    if (!onRow(row)) return false;

    if (request.effect == ExtraEffect::Payment && row.extra > 0 && balance > 0 &&
        number < request.payments) {
      regular = regularAmount(balance, request.payments - number);
      if (!regular) return false;
    }
  }
  return true;
}

LoanSchedule Failed(std::u16string error) {
  LoanSchedule schedule;
  schedule.error = std::move(error);
  return schedule;
}

std::string RateText(const DecimalRate& rate) {
  return DecimalRateText(rate) + " %";
}

}  // namespace

bool IsPaymentFrequency(int perYear) {
  return std::find(kPaymentFrequencies.begin(), kPaymentFrequencies.end(), perYear) !=
         kPaymentFrequencies.end();
}

std::string LoanTypeName(LoanType type) {
  return type == LoanType::Annuity ? "annuity" : "linear";
}

std::string ExtraEffectName(ExtraEffect effect) {
  return effect == ExtraEffect::Term ? "term" : "payment";
}

std::optional<std::int64_t> PeriodInterest(std::int64_t balanceCents,
                                           const DecimalRate& annualPercent, int perYear) {
  if (balanceCents < 0 || annualPercent.digits < 0 || !IsPaymentFrequency(perYear) ||
      annualPercent.scale < 0 || annualPercent.scale > kMaxRateScale) {
    return std::nullopt;
  }
  static constexpr auto kPowersOfTen = [] {
    std::array<Int128, kMaxRateScale + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  const Int128 denominator =
      Int128{100} * perYear * kPowersOfTen[static_cast<std::size_t>(annualPercent.scale)];
  return DivideHalfUp(Int128{balanceCents} * annualPercent.digits, denominator);
}

CivilDate PaymentDate(const CivilDate& first, int number, int perYear) {
  if (perYear > 12) {
    const long daysApart = 364 / perYear;
    return DateOfDayNumber(DayNumber(first) + daysApart * (number - 1));
  }
  return AddMonths(first, 12 / perYear * (number - 1));
}

LoanSchedule BuildLoanSchedule(const LoanRequest& request) {
  if (std::u16string error = RequestError(request); !error.empty()) return Failed(std::move(error));

  LoanSchedule schedule;
  schedule.rows.reserve(static_cast<std::size_t>(request.payments));
  const bool fits = RunSchedule(request, [&](const LoanRow& row) {
    schedule.rows.push_back(row);
    return AddTo(schedule.totalInterest, row.interest);
  });
  schedule.totalPaid = request.amountCents;
  if (!fits || !AddTo(schedule.totalPaid, schedule.totalInterest)) return Failed(kTooLargeMessage);
  schedule.firstPayment = schedule.rows.front().payment;
  schedule.lastPayment = schedule.rows.back().payment;

  if (!request.extras.empty()) {
    // The same loan without the extras; only its interest counts.
    LoanRequest plain = request;
    plain.extras.clear();
    plain.firstDate.reset();
    std::int64_t plainInterest = 0;
    if (!RunSchedule(plain,
                     [&](const LoanRow& row) { return AddTo(plainInterest, row.interest); })) {
      return Failed(kTooLargeMessage);
    }
    schedule.interestSaved = plainInterest - schedule.totalInterest;
  }
  return schedule;
}

double ExactAnnuityPayment(const LoanRequest& request) {
  if (request.rate.digits == 0) {
    return static_cast<double>(request.amountCents) / request.payments;
  }
  return RegularAmount::Exact(static_cast<double>(request.amountCents),
                              DecimalRateValue(request.rate) / (100.0 * request.perYear),
                              request.payments);
}

LoanSchedule BuildLoanScheduleAtPayment(const LoanRequest& request, std::int64_t paymentCents) {
  LoanRequest plain = request;
  plain.extras.clear();
  plain.type = LoanType::Annuity;
  if (std::u16string error = RequestError(plain); !error.empty() || paymentCents < 0) {
    return Failed(error.empty() ? kAmountMessage : std::move(error));
  }
  LoanSchedule schedule;
  const bool fits = RunSchedule(
      plain,
      [&](const LoanRow& row) {
        schedule.rows.push_back(row);
        return AddTo(schedule.totalInterest, row.interest);
      },
      paymentCents);
  schedule.totalPaid = plain.amountCents;
  if (!fits || !AddTo(schedule.totalPaid, schedule.totalInterest)) return Failed(kTooLargeMessage);
  schedule.firstPayment = schedule.rows.front().payment;
  schedule.lastPayment = schedule.rows.back().payment;
  return schedule;
}

Schedule LoanScheduleTable(const LoanRequest& request, const LoanSchedule& schedule) {
  Schedule table;
  table.title = "Loan schedule";
  // What was left empty is left out, and with it what only applies to it.
  table.inputs = {
      {"Amount", CentsText(request.amountCents)},     {"Rate", RateText(request.rate)},
      {"Payments", std::to_string(request.payments)}, {"Per year", std::to_string(request.perYear)},
      {"Type", LoanTypeName(request.type)},
  };
  if (request.firstDate) table.inputs.emplace_back("First date", FormatIsoDate(*request.firstDate));
  if (!request.extras.empty()) {
    table.inputs.emplace_back("Extras", ExtraListText(request.extras));
    table.inputs.emplace_back("Extra effect", ExtraEffectName(request.effect));
  }
  const bool dated = request.firstDate.has_value();
  using Kind = ScheduleColumn::Kind;
  table.columns = {{"number", "No.", Kind::Count}};
  if (dated) table.columns.push_back({"date", "Date", Kind::Date});
  table.columns.insert(table.columns.end(), {
                                                {"payment", "Payment", Kind::Money},
                                                {"interest", "Interest", Kind::Money},
                                                {"principal", "Principal", Kind::Money},
                                                {"extra", "Extra", Kind::Money},
                                                {"balance", "Balance", Kind::Money},
                                            });
  table.rows.reserve(schedule.rows.size());
  // Each sum is at most the total paid, which fits.
  std::int64_t payments = 0, principal = 0, extras = 0;
  for (const LoanRow& row : schedule.rows) {
    std::vector<std::string>& cells = table.rows.emplace_back();
    cells.reserve(table.columns.size());
    cells.push_back(std::to_string(row.number));
    if (dated) cells.push_back(row.date ? FormatIsoDate(*row.date) : "");
    for (const std::int64_t cents :
         {row.payment, row.interest, row.principal, row.extra, row.balance}) {
      cells.push_back(CentsText(cents));
    }
    payments += row.payment;
    principal += row.principal;
    extras += row.extra;
  }
  table.totals = {""};
  if (dated) table.totals.emplace_back();
  for (const std::string& total : {CentsText(payments), CentsText(schedule.totalInterest),
                                   CentsText(principal), CentsText(extras), std::string()}) {
    table.totals.push_back(total);
  }
  const int shift = dated ? 1 : 0;
  table.chart = {.balance = 5 + shift,
                 .interest = 2 + shift,
                 .principal = 3 + shift,
                 .date = dated ? 1 : -1,
                 .rowsPerYear = request.perYear};
  return table;
}

}  // namespace vertora
