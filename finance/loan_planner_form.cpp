// The loan planner: one press reads the loan, schedules it to the cent and
// opens the schedule. Money and the rate are read from the texts as typed,
// never from their doubles, so that no binary fraction decides a half cent.
#include <array>
#include <limits>
#include <variant>
#include <vector>

#include "finance/financial_forms.h"
#include "finance/loan_schedule.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using namespace formats;

// Inputs in reading order: SectionInput lists them so.
enum PlannerInput { kAmount, kRate, kPayments, kPerYear, kType, kFirstDate, kExtra, kExtraEffect };
// Indexes the results in the order of the .results list below (payment 0 through interest_saved
// 6), since setText and set take these values.
enum PlannerResult {
  kPayment,
  kLastPayment,
  kCount,
  kTotalInterest,
  kTotalPaid,
  kPayoffDate,
  kInterestSaved,
};

// The keywords of the per_year choice, monthly first: it is what an empty
// text and a fresh window mean.
constexpr std::array<std::u16string_view, 6> kFrequencyKeywords = {u"12", u"1",  u"2",
                                                                   u"4",  u"26", u"52"};
// Parallel to kFrequencyKeywords: choice index 0 ("12") maps to 12 and index 3 ("4") maps to 4.
constexpr std::array<int, 6> kFrequencies = {12, 1, 2, 4, 26, 52};

// Accepted gives nullopt; rejected gives an empty text, like the other rules' plain rejections.
std::optional<std::u16string> Rejected(bool accepted) {
  return accepted ? std::nullopt : std::optional<std::u16string>(u"");
}

// The date and extra-list texts have no numeric value.
double NoNumber(std::u16string_view) {
  return std::numeric_limits<double>::quiet_NaN();
}

const TextRule kAmountRule = {
    "money of at least 0.01",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      // Checks the text's shape first, then that it fits in cents, then that it is positive. So
      // "0" passes both checks but, at 0 cents, is rejected.
      if (!IsUnsignedRealText(text)) return u"";
      const std::optional<std::int64_t> cents = ParseCents(text);
      if (!cents) return u"Loan amount is too large to count in cents !!!";
      return Rejected(*cents > 0);
    },
    ParseNumber,
    InputRule::UnsignedReal,
};

const TextRule kRateRule = {
    "unsigned real",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      if (!IsUnsignedRealText(text)) return u"";
      // Any failure of ParseDecimalRate on well-shaped text gets the "too many digits" message.
      if (!ParseDecimalRate(text)) {
        return u"Annual interest rate % has more digits than a rate needs !!!";
      }
      return std::nullopt;
    },
    ParseNumber,
    InputRule::UnsignedReal,
};

const TextRule kPaymentsRule = {
    "natural 1 to 10000",
    [](std::u16string_view text) {
      // The text must be a natural number from 1 to kMaxLoanPayments.
      return Rejected(IsNaturalText(text) && ParseNumber(text) >= 1 &&
                      ParseNumber(text) <= kMaxLoanPayments);
    },
    ParseNumber,
    InputRule::Natural,
};

const TextRule kDateRule = {
    "date YYYY-MM-DD, may be empty",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      // An empty date is accepted and leaves the loan undated.
      if (text.empty()) return std::nullopt;
      return DateFieldProblem(u"Date of the first payment", text);
    },
    NoNumber,
};

// The list's shape here; whether its payments exist depends on `payments`,
// which the computation checks.
const TextRule kExtraListRule = {
    "list of k:amount or k-m:amount, one a line or separated by ;, may be empty",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      // The payment count is not known here, so only the list's shape is checked; PlanLoan parses
      // it again against the real count.
      auto parsed = ParseExtraList(text, kPaymentCountUnknown);
      if (auto* message = std::get_if<std::u16string>(&parsed)) return std::move(*message);
      return std::nullopt;
    },
    NoNumber,
};

std::u16string Cents16(std::int64_t cents) {
  return U16(CentsText(cents));
}

// "476 payments, the last one 1234.56".
std::u16string Outcome(const LoanSchedule& schedule) {
  // The payment count is the number of rows in the schedule.
  return U16(std::to_string(schedule.rows.size())) + u" payments, the last one " +
         Cents16(schedule.lastPayment);
}

// Where the whole-cent annuity payment repays the loan in fewer payments than asked, or leaves
// a last payment more than one payment away from the others, a note says why: the fraction of
// a cent that rounding adds or drops compounds over a long term at a high rate.
// `schedule` is the request's own.
std::optional<std::u16string> RoundingNote(const LoanRequest& request,
                                           const LoanSchedule& schedule) {
  // Linear payments are not rounded from a formula, so only annuities get this note.
  if (request.type != LoanType::Annuity) return std::nullopt;
  LoanRequest withoutExtras = request;
  withoutExtras.extras.clear();
  // With extras, the schedule is rebuilt without them so the extras cannot hide or cause the
  // effect the note describes.
  const LoanSchedule plain = request.extras.empty() ? schedule : BuildLoanSchedule(withoutExtras);
  if (!plain.error.empty() || plain.rows.empty()) return std::nullopt;
  const std::int64_t payment = plain.firstPayment;
  const bool fewer = static_cast<int>(plain.rows.size()) < request.payments;
  // For example, a payment of 1000.00 with a last payment of 2000.01 differs by 1000.01, which is
  // more than 1000.00.
  const bool lastAway = plain.lastPayment - payment > payment;
  if (!fewer && !lastAway) return std::nullopt;

  // The exact payment is in cents, and dividing by 100 gives currency units for the six-decimal
  // money format.
  const double exact = ExactAnnuityPayment(request) / 100;
  std::u16string note = u"The exact payment is " + FormatResult(Money6, exact) +
                        u"; rounded half up to the cent it is " + Cents16(payment) + u". At " +
                        U16(DecimalRateText(request.rate)) + u" % over " +
                        U16(std::to_string(request.payments)) +
                        u" payments that fraction of a cent compounds: ";
  if (fewer) {
    note += u"the loan is repaid in " + Outcome(plain) + u".";
  } else {
    note += u"the last payment is " + Cents16(plain.lastPayment) + u" against " + Cents16(payment) +
            u".";
  }
  // BuildLoanScheduleAtPayment drops extras and forces an annuity, so the alternatives compare
  // only the payment.
  const auto alternative = [&](std::int64_t other) -> std::u16string {
    const LoanSchedule schedule = BuildLoanScheduleAtPayment(request, other);
    if (!schedule.error.empty() || schedule.rows.empty()) return u"no schedule";
    return Outcome(schedule);
  };
  // This keeps the cent-lower alternative at 1 cent or more.
  if (payment > 1) {
    note += u" One cent less a payment (" + Cents16(payment - 1) + u") gives " +
            alternative(payment - 1) + u";";
  }
  note +=
      u" one cent more (" + Cents16(payment + 1) + u") gives " + alternative(payment + 1) + u".";
  return note;
}

// The request the inputs describe; every text has passed its rule.
LoanRequest RequestOf(const SectionInput& in) {
  LoanRequest request;
  // The value_or fallbacks are never used, since the texts have passed their rules.
  request.amountCents = ParseCents(in.texts[kAmount]).value_or(0);
  request.rate = ParseDecimalRate(in.texts[kRate]).value_or(DecimalRate{});
  request.payments = static_cast<int>(in.numbers[kPayments]);
  // The choice index selects the frequency; at() throws on an index outside the six.
  request.perYear = kFrequencies.at(static_cast<std::size_t>(in.numbers[kPerYear]));
  // Choice 1 is "linear"; any other value is an annuity.
  request.type = in.numbers[kType] == 1 ? LoanType::Linear : LoanType::Annuity;
  if (!in.texts[kFirstDate].empty()) request.firstDate = ParseIsoDate(in.texts[kFirstDate]);
  request.effect = in.numbers[kExtraEffect] == 1 ? ExtraEffect::Payment : ExtraEffect::Term;
  return request;
}

void PlanLoan(const SectionInput& in, SectionOutput& out) {
  LoanRequest request = RequestOf(in);
  // The list is parsed again with the real count, so entries past the last payment are rejected
  // here.
  auto extras = ParseExtraList(in.texts[kExtra], request.payments);
  if (auto* message = std::get_if<std::u16string>(&extras)) return out.message(*message);
  request.extras = std::move(std::get<std::vector<ExtraRepayment>>(extras));

  LoanSchedule schedule = BuildLoanSchedule(request);
  // A date past the calendar's end cannot be written: a schedule whose last payment falls there
  // is shown without dates.
  const bool datesOutOfRange = !schedule.rows.empty() && schedule.rows.back().date &&
                               !IsCalendarDate(*schedule.rows.back().date);
  if (datesOutOfRange) {
    // Rebuilding without a first date gives the same figures with no dates.
    request.firstDate.reset();
    schedule = BuildLoanSchedule(request);
  }
  // The error check comes before any rows.back() below. A successful build has at least one row,
  // because the amount is positive and the count at least 1.
  if (!schedule.error.empty()) return out.message(schedule.error);
  const auto money = [&](PlannerResult result, std::int64_t cents) {
    out.setText(result, U16(CentsText(cents)));
  };
  money(kPayment, schedule.firstPayment);
  money(kLastPayment, schedule.lastPayment);
  out.set(kCount, static_cast<double>(schedule.rows.size()));
  money(kTotalInterest, schedule.totalInterest);
  money(kTotalPaid, schedule.totalPaid);
  const std::optional<CivilDate>& payoff = schedule.rows.back().date;
  // Three cases: the payoff date; "out of range" when dates were dropped; empty when no first date
  // was given.
  out.setText(kPayoffDate, payoff            ? U16(FormatIsoDate(*payoff))
                           : datesOutOfRange ? u"out of range"
                                             : u"");
  if (datesOutOfRange) {
    out.message(
        u"The payments run past 9999-12-31, where the calendar ends: the payoff date is "
        u"out of range, and the schedule has no dates.",
        kNoteCaption);
  }
  money(kInterestSaved, schedule.interestSaved);
  if (std::optional<std::u16string> note = RoundingNote(request, schedule)) {
    out.message(*note, kNoteCaption);
  }
  // A negative saving means the extras cost interest, so a note explains why.
  if (schedule.interestSaved < 0) {
    out.message(
        u"The extra repayments save no interest here: they cost " +
            Cents16(-schedule.interestSaved) +
            u" more. After each extra the payment is worked out again over the payments "
            u"left and rounded to the cent, and that rounding moved the interest by more than "
            u"the extras save.",
        kNoteCaption);
  }
  out.show(LoanScheduleTable(request, schedule));
}

// Input order must match PlannerInput, since RequestOf indexes in.texts and in.numbers by those
// values.
Section PlannerSection() {
  using enum InputRule;
  return {
      .inputs =
          {
              {.id = 1571,
               .name = "amount",
               .rule = Text,
               .message = u"Loan amount must be a number of at least 0.01 !!!",
               .textRule = &kAmountRule},
              {.id = 1572,
               .name = "rate",
               .rule = Text,
               .message = u"Annual interest rate % must be a number of at least 0 !!!",
               .textRule = &kRateRule},
              {.id = 1573,
               .name = "payments",
               .rule = Text,
               .message = u"Number of payments must be a whole number from 1 to 10000 !!!",
               .textRule = &kPaymentsRule},
              {.id = 1574,
               .name = "per_year",
               .rule = Choice,
               .message = u"Payments per year must be 1, 2, 4, 12, 26 or 52 !!!",
               .choices = {kFrequencyKeywords.begin(), kFrequencyKeywords.end()}},
              {.id = 1575,
               .name = "type",
               .rule = Choice,
               .message = u"Loan type must be annuity or linear !!!",
               .choices = {u"annuity", u"linear"}},
              {.id = 1576,
               .name = "first_date",
               .rule = Text,
               .message = u"Date of the first payment must be empty or a date YYYY-MM-DD "
                          u"that exists !!!",
               .textRule = &kDateRule},
              {.id = 1577,
               .name = "extra",
               .rule = Text,
               .message = u"Extra repayments must be a list of k:amount or k-m:amount !!!",
               .textRule = &kExtraListRule},
              {.id = 1578,
               .name = "extra_effect",
               .rule = Choice,
               .message = u"Extra repayments must shorten the term or lower the payment: "
                          u"term or payment !!!",
               .choices = {u"term", u"payment"}},
          },
      .results =
          {
              {1579, "payment", Money},
              {1580, "last_payment", Money},
              {1581, "count", formats::Text},
              {1582, "total_interest", Money},
              {1583, "total_paid", Money},
              {1584, "payoff_date", formats::Text},
              {1585, "interest_saved", Money},
          },
      .compute = PlanLoan,
  };
}

const std::vector<FormSpec>& Forms() {
  // Built once on first use, so the span LoanPlannerForms returns stays valid.
  static const std::vector<FormSpec> forms = {
      {"LOAN_PLANNER", "5. Loan planner", 375, {PlannerSection()}}};
  return forms;
}

}  // namespace

std::span<const FormSpec> LoanPlannerForms() {
  return Forms();
}

}  // namespace vertora
