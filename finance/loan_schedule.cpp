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

bool IsRealDate(const CivilDate& date) {
  return ParseIsoDate(FormatIsoDate(date)) == date;
}

std::u16string RequestError(const LoanRequest& request) {
  if (request.amountCents <= 0) return kAmountMessage;
  if (request.payments < 1 || request.payments > kMaxLoanPayments) return kPaymentsMessage;
  if (!IsPaymentFrequency(request.perYear)) return kFrequencyMessage;
  if (request.rate.digits < 0 || request.rate.scale < 0 || request.rate.scale > kMaxRateScale) {
    return kRateMessage;
  }
  if (request.firstDate && !IsRealDate(*request.firstDate)) return kDateMessage;
  for (const ExtraRepayment& extra : request.extras) {
    if (extra.first < 1 || extra.first > extra.last || extra.last > request.payments ||
        extra.cents < 0) {
      return kExtrasMessage;
    }
  }
  return {};
}

// The extra asked for with each payment (index 0 is payment 1), overlapping
// entries added. A sum past 64 bits stands as the largest amount: no balance
// is larger, and an extra never takes more than the balance.
std::vector<std::int64_t> ExtraByPayment(const LoanRequest& request) {
  // Changes at each entry's first payment and after its last, summed in one pass.
  std::vector<Int128> steps(static_cast<std::size_t>(request.payments) + 1, 0);
  for (const ExtraRepayment& extra : request.extras) {
    steps[static_cast<std::size_t>(extra.first - 1)] += extra.cents;
    steps[static_cast<std::size_t>(extra.last)] -= extra.cents;
  }
  std::vector<std::int64_t> extras(static_cast<std::size_t>(request.payments));
  Int128 running = 0;
  for (std::size_t i = 0; i < extras.size(); ++i) {
    running += steps[i];
    extras[i] = static_cast<std::int64_t>(std::min<Int128>(running, kMaxCents));
  }
  return extras;
}

// Works out the regular part of the payments that repay `balance` in
// `remaining` payments: the whole annuity payment, or the principal part of
// a linear loan.
class RegularAmount {
 public:
  explicit RegularAmount(const LoanRequest& request)
      : type_(request.type),
        zeroRate_(request.rate.digits == 0),
        periodRate_(DecimalRateValue(request.rate) / (100.0 * request.perYear)) {}

  std::optional<std::int64_t> operator()(std::int64_t balance, int remaining) const {
    if (type_ == LoanType::Linear || zeroRate_) return DivideHalfUp(balance, remaining);
    // P = B·r / (1 − (1+r)^−n), with the denominator in a form that keeps its digits for
    // small r. A double is exact enough here: the payment is a rounded figure by nature, and
    // the last payment settles the difference.
    const double denominator = -std::expm1(-remaining * std::log1p(periodRate_));
    return RoundedCents(static_cast<double>(balance) * periodRate_ / denominator);
  }

 private:
  LoanType type_;
  bool zeroRate_;
  double periodRate_;
};

// The rows of a valid request with `extras` asked for per payment; nothing
// when a figure passes 64 bits.
std::optional<std::vector<LoanRow>> ScheduleRows(const LoanRequest& request,
                                                 const std::vector<std::int64_t>& extras) {
  const RegularAmount regularAmount(request);
  std::optional<std::int64_t> regular = regularAmount(request.amountCents, request.payments);
  if (!regular) return std::nullopt;

  std::vector<LoanRow> rows;
  rows.reserve(static_cast<std::size_t>(request.payments));
  std::int64_t balance = request.amountCents;
  for (int number = 1; number <= request.payments && balance > 0; ++number) {
    LoanRow row;
    row.number = number;
    if (request.firstDate) row.date = PaymentDate(*request.firstDate, number, request.perYear);
    const std::optional<std::int64_t> interest =
        PeriodInterest(balance, request.rate, request.perYear);
    if (!interest) return std::nullopt;
    row.interest = *interest;
    // An annuity payment below the interest can only come of rounding at absurd rates: then
    // nothing is repaid until the last payment.
    row.principal = request.type == LoanType::Annuity
                        ? std::max<std::int64_t>(*regular - *interest, 0)
                        : *regular;
    if (number == request.payments || row.principal >= balance) row.principal = balance;
    row.payment = row.principal;
    if (!AddTo(row.payment, row.interest)) return std::nullopt;
    balance -= row.principal;
    row.extra = std::min(extras[static_cast<std::size_t>(number - 1)], balance);
    balance -= row.extra;
    row.balance = balance;
    rows.push_back(row);

    if (request.effect == ExtraEffect::Payment && row.extra > 0 && balance > 0 &&
        number < request.payments) {
      regular = regularAmount(balance, request.payments - number);
      if (!regular) return std::nullopt;
    }
  }
  return rows;
}

std::optional<std::int64_t> TotalInterest(const std::vector<LoanRow>& rows) {
  std::int64_t total = 0;
  for (const LoanRow& row : rows) {
    if (!AddTo(total, row.interest)) return std::nullopt;
  }
  return total;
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

  const std::vector<std::int64_t> extras = ExtraByPayment(request);
  std::optional<std::vector<LoanRow>> rows = ScheduleRows(request, extras);
  if (!rows) return Failed(kTooLargeMessage);
  const std::optional<std::int64_t> totalInterest = TotalInterest(*rows);
  if (!totalInterest) return Failed(kTooLargeMessage);

  LoanSchedule schedule;
  schedule.rows = std::move(*rows);
  schedule.firstPayment = schedule.rows.front().payment;
  schedule.lastPayment = schedule.rows.back().payment;
  schedule.totalInterest = *totalInterest;
  schedule.totalPaid = request.amountCents;
  if (!AddTo(schedule.totalPaid, schedule.totalInterest)) return Failed(kTooLargeMessage);

  if (!request.extras.empty()) {
    const std::vector<std::int64_t> none(extras.size(), 0);
    const std::optional<std::vector<LoanRow>> plainRows = ScheduleRows(request, none);
    const std::optional<std::int64_t> plainInterest =
        plainRows ? TotalInterest(*plainRows) : std::nullopt;
    if (!plainInterest) return Failed(kTooLargeMessage);
    schedule.interestSaved = *plainInterest - schedule.totalInterest;
  }
  return schedule;
}

Schedule LoanScheduleTable(const LoanRequest& request, const LoanSchedule& schedule) {
  Schedule table;
  table.title = "Loan schedule";
  table.inputs = {
      {"Amount", CentsText(request.amountCents)},
      {"Rate", RateText(request.rate)},
      {"Payments", std::to_string(request.payments)},
      {"Per year", std::to_string(request.perYear)},
      {"Type", LoanTypeName(request.type)},
      {"First date", request.firstDate ? FormatIsoDate(*request.firstDate) : ""},
      {"Extras", ExtraListText(request.extras)},
      {"Extra effect", ExtraEffectName(request.effect)},
  };
  using Kind = ScheduleColumn::Kind;
  table.columns = {
      {"number", "No.", Kind::Count},          {"date", "Date", Kind::Date},
      {"payment", "Payment", Kind::Money},     {"interest", "Interest", Kind::Money},
      {"principal", "Principal", Kind::Money}, {"extra", "Extra", Kind::Money},
      {"balance", "Balance", Kind::Money},
  };
  table.rows.reserve(schedule.rows.size());
  // Each sum is at most the total paid, which fits.
  std::int64_t payments = 0, principal = 0, extras = 0;
  for (const LoanRow& row : schedule.rows) {
    table.rows.push_back({std::to_string(row.number), row.date ? FormatIsoDate(*row.date) : "",
                          CentsText(row.payment), CentsText(row.interest), CentsText(row.principal),
                          CentsText(row.extra), CentsText(row.balance)});
    payments += row.payment;
    principal += row.principal;
    extras += row.extra;
  }
  table.totals = {"",
                  "",
                  CentsText(payments),
                  CentsText(schedule.totalInterest),
                  CentsText(principal),
                  CentsText(extras),
                  ""};
  table.chart = {.balance = 6,
                 .interest = 3,
                 .principal = 4,
                 .date = request.firstDate ? 1 : -1,
                 .rowsPerYear = request.perYear};
  return table;
}

}  // namespace vertora
