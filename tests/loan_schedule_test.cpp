// Loan schedules: the worked examples, the invariants on thousands of random loans, dates,
// lowered payments, refusals and the table the hosts show.
#include "finance/loan_schedule.h"

#include <gtest/gtest.h>

#include <random>

#include "forms/utf.h"
#include "fuzz/loan_invariants.h"

namespace vertora {
namespace {

using fuzz::LoanScheduleFault;

// Builds a request from only the amount in cents, the rate and the payment count. Every other
// field keeps its default, which the table test below shows as 12 per year, annuity and term.
LoanRequest Monthly(std::int64_t amountCents, DecimalRate rate, int payments) {
  return {.amountCents = amountCents, .rate = rate, .payments = payments};
}

// Each example must first pass LoanScheduleFault, where "" means every checked invariant holds.
// Then its row count and five figures must match the text they are expected to print as.
TEST(LoanSchedule, WorkedExamples) {
  struct Example {
    const char* name;
    LoanRequest request;
    std::size_t count;
    std::string payment, lastPayment, totalInterest, totalPaid, interestSaved;
  };
  // A DecimalRate is digits over a power of ten: {6, 0} is 6 % and {75, 1} is 7.5 %, as the {600,
  // 2} case of PeriodInterest below confirms. An extra is {first payment, last payment, cents}, so
  // {12, 12, 1000000} is 10000.00 on payment 12 alone.
  LoanRequest withExtra = Monthly(20000000, {6, 0}, 360);
  withExtra.extras = {{12, 12, 1000000}};
  LoanRequest linear = Monthly(10000000, {5, 0}, 12);
  linear.type = LoanType::Linear;
  LoanRequest weekly = Monthly(1000000, {75, 1}, 52);
  weekly.perYear = 52;
  // The figures reconcile: each total paid is the amount plus the total interest, for example
  // 200000.00 + 231677.04 = 431677.04. The interest saved by the extra is 231677.04 - 190632.68 =
  // 41044.36. For the linear loan, the first payment of 8750.00 is 8333.33 principal plus 416.67
  // interest.
  const Example examples[] = {
      {"annuity", Monthly(20000000, {6, 0}, 360), 360, "1199.10", "1200.14", "231677.04",
       "431677.04", "0.00"},
      // Only exact interest gives these: a double-based rounding is a cent off here and there.
      {"extra shortens the term", withExtra, 318, "1199.10", "517.98", "190632.68", "390632.68",
       "41044.36"},
      {"linear", linear, 12, "8750.00", "8368.09", "2708.33", "102708.33", "0.00"},
      {"zero rate", Monthly(1000000, {0, 0}, 7), 7, "1428.57", "1428.58", "0.00", "10000.00",
       "0.00"},
      {"weekly", weekly, 52, "199.75", "199.61", "386.86", "10386.86", "0.00"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    const LoanSchedule s = BuildLoanSchedule(e.request);
    EXPECT_EQ(LoanScheduleFault(e.request, s), "");
    EXPECT_EQ(s.rows.size(), e.count);
    EXPECT_EQ(CentsText(s.firstPayment), e.payment);
    EXPECT_EQ(CentsText(s.lastPayment), e.lastPayment);
    EXPECT_EQ(CentsText(s.totalInterest), e.totalInterest);
    EXPECT_EQ(CentsText(s.totalPaid), e.totalPaid);
    EXPECT_EQ(CentsText(s.interestSaved), e.interestSaved);
  }

  // Six payments of 1428.57 make 8571.42, so the seventh is 1428.58 and the total is exactly
  // 10000.00.
  const LoanSchedule zeroRate = BuildLoanSchedule(Monthly(1000000, {0, 0}, 7));
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(zeroRate.rows[i].payment, 142857);

  // 100000.00 / 12 is 8333.33 per row. Eleven such rows leave 8333.37 for the last, whose interest
  // is 8333.37 × 5 % / 12 = 34.72375, shown as 3472 cents. The first row's interest is 416.666...,
  // shown as 41667.
  const LoanSchedule linearRows = BuildLoanSchedule(linear);
  EXPECT_EQ(linearRows.rows.front().principal, 833333);
  EXPECT_EQ(linearRows.rows.front().interest, 41667);
  EXPECT_EQ(linearRows.rows.back().principal, 833337);
  EXPECT_EQ(linearRows.rows.back().interest, 3472);
}

// PeriodInterest takes a balance in cents, a rate and the payments per year, and gives the
// period's interest in cents or nothing. 2106300 × 6 % / 12 is 10531.5 and comes out as 10532. One
// cent less gives 10531.495, which comes out as 10531. A 1e-30 % rate on 100 cents gives 0. A
// maximum balance at 100 % once a year gives itself, while 101 % does not fit and yields nullopt.
// So do a frequency of 3 and a negative balance.
TEST(LoanSchedule, InterestIsExactToTheHalfCent) {
  // 21063.00 at 6 % a month is exactly 105.315; 2106300 * (0.06 / 12) in doubles is below it.
  EXPECT_EQ(PeriodInterest(2106300, {6, 0}, 12), 10532);
  EXPECT_EQ(PeriodInterest(2106300, {600, 2}, 12), 10532);
  EXPECT_EQ(PeriodInterest(2106299, {6, 0}, 12), 10531);
  EXPECT_EQ(PeriodInterest(100, {1, 30}, 52), 0);
  EXPECT_EQ(PeriodInterest(std::numeric_limits<std::int64_t>::max(), {100, 0}, 1),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(PeriodInterest(std::numeric_limits<std::int64_t>::max(), {101, 0}, 1), std::nullopt);
  EXPECT_EQ(PeriodInterest(100, {6, 0}, 3), std::nullopt);
  EXPECT_EQ(PeriodInterest(-100, {6, 0}, 12), std::nullopt);
}

// Each date counts from the first date, not from the one before it. That is why March returns to
// the 31st after February was clamped to the 28th.
TEST(LoanSchedule, DatesCountFromTheFirstDate) {
  LoanRequest request = Monthly(100000, {5, 0}, 3);
  request.firstDate = CivilDate{2027, 1, 31};
  const auto dates = [](const LoanSchedule& s) {
    std::vector<std::string> texts;
    for (const LoanRow& row : s.rows) texts.push_back(row.date ? FormatIsoDate(*row.date) : "-");
    return texts;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(dates(BuildLoanSchedule(request)), (Texts{"2027-01-31", "2027-02-28", "2027-03-31"}));

  struct Case {
    int perYear;
    CivilDate first;
    Texts expected;
  };
  // At 4 a year from Nov 30 the dates reach Feb 29 in a leap year, then May 30. At 2 a year from
  // Aug 31 they reach Feb 29, then Aug 31 again. Yearly from Feb 29 they clamp to Feb 28. At 26 a
  // year they step 14 days, and at 52 they step 7 days across the leap day.
  for (const Case& c : {
           Case{4, {2023, 11, 30}, {"2023-11-30", "2024-02-29", "2024-05-30"}},
           Case{2, {2027, 8, 31}, {"2027-08-31", "2028-02-29", "2028-08-31"}},
           Case{1, {2024, 2, 29}, {"2024-02-29", "2025-02-28", "2026-02-28"}},
           Case{26, {2027, 12, 25}, {"2027-12-25", "2028-01-08", "2028-01-22"}},
           Case{52, {2028, 2, 22}, {"2028-02-22", "2028-02-29", "2028-03-07"}},
       }) {
    request.perYear = c.perYear;
    request.firstDate = c.first;
    EXPECT_EQ(dates(BuildLoanSchedule(request)), c.expected) << c.perYear;
  }
  // With no first date, no row carries a date, and the lambda prints "-" for each.
  request.firstDate.reset();
  EXPECT_EQ(dates(BuildLoanSchedule(request)), (Texts{"-", "-", "-"}));
}

// Lowering the payment keeps all 360 rows. Payment 12 itself is still 1199.10, because the extra
// is paid with it, and only the payments after it are recomputed.
TEST(LoanSchedule, ExtrasThatLowerThePaymentKeepTheEndDate) {
  LoanRequest request = Monthly(20000000, {6, 0}, 360);
  request.extras = {{12, 12, 1000000}};
  request.effect = ExtraEffect::Payment;
  const LoanSchedule annuity = BuildLoanSchedule(request);
  EXPECT_EQ(LoanScheduleFault(request, annuity), "");
  ASSERT_EQ(annuity.rows.size(), 360u);
  EXPECT_EQ(annuity.rows[11].payment, 119910);
  // 10000 off a balance of 197543.79... leaves the payment for the 348 months left.
  EXPECT_LT(annuity.rows[12].payment, 119910);
  EXPECT_GT(annuity.interestSaved, 0);
  // The same request with the term effect must save more interest than lowering the payment does.
  EXPECT_LT(annuity.interestSaved, BuildLoanSchedule([&] {
                                     LoanRequest term = request;
                                     term.effect = ExtraEffect::Term;
                                     return term;
                                   }())
                                       .interestSaved);

  // The same extra effect on a linear loan of 12000.00 over 12 payments: the lowered payment shows
  // as a smaller principal share spread over the payments left.
  request.type = LoanType::Linear;
  request.amountCents = 1200000;
  request.payments = 12;
  request.extras = {{6, 6, 120000}};
  const LoanSchedule linear = BuildLoanSchedule(request);
  EXPECT_EQ(LoanScheduleFault(request, linear), "");
  ASSERT_EQ(linear.rows.size(), 12u);
  EXPECT_EQ(linear.rows[5].principal, 100000);
  EXPECT_EQ(linear.rows[5].balance, 480000);   // 12000 - 6 × 1000 - 1200
  EXPECT_EQ(linear.rows[6].principal, 80000);  // 4800 over the 6 payments left
}

// The extras overlap: 8000.00 on payment 2, 1.00 on each of payments 3 to 12, and 0.50 more on
// payment 3. After payment 2 the regular payment clears what is left, so row 3 records no extra
// and the loan ends after 3 rows.
TEST(LoanSchedule, ExtrasBeyondTheBalanceSettleTheLoan) {
  LoanRequest request = Monthly(1000000, {5, 0}, 12);
  request.extras = {{2, 2, 800000}, {3, 12, 100}, {3, 3, 50}};
  const LoanSchedule s = BuildLoanSchedule(request);
  EXPECT_EQ(LoanScheduleFault(request, s), "");
  ASSERT_EQ(s.rows.size(), 3u);
  EXPECT_EQ(s.rows[1].extra, 800000);
  EXPECT_EQ(s.rows[2].extra, 0);  // the regular payment already repays the rest
  EXPECT_EQ(s.rows[2].balance, 0);

  // An extra as large as an int64 is cut to what remains after the first principal, so principal
  // plus extra is exactly the amount and one row is left.
  request.extras = {{1, 1, std::numeric_limits<std::int64_t>::max()}, {1, 12, 5}};
  const LoanSchedule all = BuildLoanSchedule(request);
  EXPECT_EQ(LoanScheduleFault(request, all), "");
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_EQ(all.rows[0].extra + all.rows[0].principal, 1000000);
}

// Each case changes one field of a valid request. A refused request carries its message in error
// and no rows. The messages are compared as UTF-8 so that a failure prints readable text.
TEST(LoanSchedule, RefusesWhatItCannotSchedule) {
  const LoanRequest valid = Monthly(20000000, {6, 0}, 360);
  const std::u16string tooLarge =
      u"The figures of this loan are too large to count in cents: enter a smaller amount or a "
      u"lower rate.";
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(LoanRequest&);
    std::u16string message;
  };
  for (const Case& c : {
           Case{"zero amount", [](LoanRequest& r) { r.amountCents = 0; },
                u"The loan amount must be more than 0."},
           Case{"no payments", [](LoanRequest& r) { r.payments = 0; },
                u"The number of payments must be a whole number from 1 to 10000."},
           Case{"too many payments", [](LoanRequest& r) { r.payments = 10001; },
                u"The number of payments must be a whole number from 1 to 10000."},
           Case{"three a year", [](LoanRequest& r) { r.perYear = 3; },
                u"Payments per year must be 1, 2, 4, 12, 26 or 52."},
           Case{"negative rate",
                [](LoanRequest& r) {
                  r.rate = {-1, 0};
                },
                u"The interest rate must be a decimal number of at least 0."},
           Case{"rate scale",
                [](LoanRequest& r) {
                  // A scale of 31 is refused, while PeriodInterest above accepts a scale of 30.
                  r.rate = {1, 31};
                },
                u"The interest rate must be a decimal number of at least 0."},
           Case{"date",
                [](LoanRequest& r) {
                  // 2027 is not a leap year, so February 29 does not exist.
                  r.firstDate = CivilDate{2027, 2, 29};
                },
                u"The date of the first payment does not exist."},
           Case{"extra after the end",
                [](LoanRequest& r) {
                  // The range runs to payment 361 of a 360-payment loan.
                  r.extras = {{1, 361, 100}};
                },
                u"Extra repayments must fall on the loan's payments and must not be negative."},
           Case{"negative extra",
                [](LoanRequest& r) {
                  r.extras = {{1, 1, -1}};
                },
                u"Extra repayments must fall on the loan's payments and must not be negative."},
           // The largest amount at 6 %: the payments pass 64-bit cents.
           Case{"payment too large",
                [](LoanRequest& r) { r.amountCents = std::numeric_limits<std::int64_t>::max(); },
                tooLarge},
           // Interest of 10^18 % a year: the first period's interest alone is too large.
           Case{"interest too large",
                [](LoanRequest& r) {
                  r.rate = {1'000'000'000'000'000'000, 0};
                },
                tooLarge},
           // Each payment fits, their interest together does not.
           Case{"total interest too large",
                [](LoanRequest& r) {
                  // 10^15 cents at 1000 % once a year over 10000 payments.
                  r.amountCents = 1'000'000'000'000'000;
                  r.rate = {1000, 0};
                  r.payments = 10000;
                  r.perYear = 1;
                },
                tooLarge},
       }) {
    LoanRequest request = valid;
    c.change(request);
    const LoanSchedule s = BuildLoanSchedule(request);
    EXPECT_EQ(Utf16ToUtf8(s.error), Utf16ToUtf8(c.message)) << c.name;
    EXPECT_TRUE(s.rows.empty()) << c.name;
  }
  // Large but countable: a billion at 25 % over ten thousand weeks.
  LoanRequest large = Monthly(100'000'000'000, {25, 0}, 10000);
  large.perYear = 52;
  large.extras = {{1, 10000, 1'000'000}};
  EXPECT_EQ(LoanScheduleFault(large, BuildLoanSchedule(large)), "");
}

// At rates where the payment is nearly the interest, a balance whose interest ends in half a
// cent rounds up in exact arithmetic and may round down in a double: the payment must not fall
// a cent below the interest and then follow it down after an extra that keeps the payment.
TEST(LoanSchedule, PaymentNearlyAllInterestStaysPut) {
  // 200001.00 at 626 % monthly has a first interest of 200001 × 6.26 / 12 = 104333.855, which ends
  // in half a cent. The payment of 104333.86 is that interest rounded up, so the principal share
  // starts near zero. The extras are 10000.00 on payment 12 and 26500.00 on each of payments 24 to
  // 36.
  LoanRequest request = Monthly(20000100, {626, 0}, 360);
  request.extras = {{12, 12, 1000000}, {24, 36, 2650000}};
  for (const ExtraEffect effect : {ExtraEffect::Term, ExtraEffect::Payment}) {
    request.effect = effect;
    const LoanSchedule s = BuildLoanSchedule(request);
    EXPECT_EQ(LoanScheduleFault(request, s), "") << ExtraEffectName(effect);
    EXPECT_EQ(CentsText(s.firstPayment), "104333.86");
  }
}

// Random loans of every kind, each checked against every invariant. The seed is fixed so that a
// failure repeats; the loan is printed with it.
TEST(LoanSchedule, RandomLoansKeepEveryInvariant) {
  std::mt19937_64 random(20270131);
  // Both ends of the range can be drawn.
  const auto uniform = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  const int frequencies[] = {1, 2, 4, 12, 26, 52};
  int lowered = 0, shortened = 0, dated = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    LoanRequest request;
    // One draw in four is a small amount of 1 to 1000 cents, so the rounding of tiny loans is
    // exercised. One rate in six is zero; the others run from 1 to 40000 digits at a scale of 0 to
    // 4. About one loan in 51 draws its count from the full range up to kMaxLoanPayments.
    request.amountCents = uniform(0, 3) == 0 ? uniform(1, 1000) : uniform(1, 100'000'000'000);
    request.rate = uniform(0, 5) == 0
                       ? DecimalRate{0, 0}
                       : DecimalRate{uniform(1, 40000), static_cast<int>(uniform(0, 4))};
    request.payments = uniform(0, 50) == 0 ? static_cast<int>(uniform(1, kMaxLoanPayments))
                                           : static_cast<int>(uniform(1, 480));
    request.perYear = frequencies[uniform(0, 5)];
    request.type = uniform(0, 1) == 0 ? LoanType::Annuity : LoanType::Linear;
    request.effect = uniform(0, 1) == 0 ? ExtraEffect::Term : ExtraEffect::Payment;
    if (uniform(0, 1) == 0) {
      // The first dates are spread uniformly over the day numbers from 1990 to 2100, leap days and
      // month ends included.
      request.firstDate =
          DateOfDayNumber(uniform(DayNumber({1990, 1, 1}), DayNumber({2100, 12, 31})));
      ++dated;
    }
    // One loan in three has no extras; the others have 1 to 6 entries. Each entry may overlap the
    // others and may be zero, up to a quarter of the amount plus one cent.
    const std::int64_t extraEntries = uniform(0, 2) == 0 ? 0 : uniform(1, 6);
    for (std::int64_t e = 0; e < extraEntries; ++e) {
      const int first = static_cast<int>(uniform(1, request.payments));
      const int last =
          uniform(0, 1) == 0 ? first : static_cast<int>(uniform(first, request.payments));
      request.extras.push_back({first, last, uniform(0, request.amountCents / 4 + 1)});
    }

    const LoanSchedule s = BuildLoanSchedule(request);
    const std::string fault = LoanScheduleFault(request, s);
    // The message prints every drawn field, so a failing trial can be rebuilt as a worked example.
    ASSERT_EQ(fault, "") << "trial " << trial << ": " << request.amountCents << " cents at "
                         << DecimalRateText(request.rate) << " %, " << request.payments << " × "
                         << request.perYear << "/year, " << LoanTypeName(request.type)
                         << ", extras " << ExtraListText(request.extras) << ", effect "
                         << ExtraEffectName(request.effect);
    // Only loans with extras count toward an effect, since the effect changes nothing without
    // them.
    if (!request.extras.empty()) {
      ++(request.effect == ExtraEffect::Payment ? lowered : shortened);
    }
  }
  // The draw reached every kind it means to.
  EXPECT_GT(lowered, 500);
  EXPECT_GT(shortened, 500);
  EXPECT_GT(dated, 1000);
}

// 1000.00 at 5 % over 3 months with 100.00 extra on payment 2. Row 3 pays 234.73 + 0.98 = 235.71.
// The totals add the columns: 336.11 + 336.11 + 235.71 = 907.93, and 4.17 + 2.78 + 0.98 = 7.93.
// Principal 900.00 plus extra 100.00 repays the 1000.00.
TEST(LoanSchedule, TableShowsRowsTotalsAndInputs) {
  LoanRequest request = Monthly(100000, {5, 0}, 3);
  request.firstDate = CivilDate{2027, 1, 31};
  request.extras = {{2, 2, 10000}};
  const Schedule table = LoanScheduleTable(request, BuildLoanSchedule(request));

  EXPECT_EQ(table.title, "Loan schedule");
  std::vector<std::string> names;
  for (const ScheduleColumn& column : table.columns) names.push_back(column.name);
  EXPECT_EQ(names, (std::vector<std::string>{"number", "date", "payment", "interest", "principal",
                                             "extra", "balance"}));
  using Row = std::vector<std::string>;
  EXPECT_EQ(table.rows, (std::vector<Row>{
                            {"1", "2027-01-31", "336.11", "4.17", "331.94", "0.00", "668.06"},
                            {"2", "2027-02-28", "336.11", "2.78", "333.33", "100.00", "234.73"},
                            {"3", "2027-03-31", "235.71", "0.98", "234.73", "0.00", "0.00"},
                        }));
  // The number, date and balance columns have no total, so their cells are empty.
  EXPECT_EQ(table.totals, (Row{"", "", "907.93", "7.93", "900.00", "100.00", ""}));
  EXPECT_EQ(table.inputs, (std::vector<std::pair<std::string, std::string>>{
                              {"Amount", "1000.00"},
                              {"Rate", "5 %"},
                              {"Payments", "3"},
                              {"Per year", "12"},
                              {"Type", "annuity"},
                              {"First date", "2027-01-31"},
                              {"Extras", "2:100.00"},
                              {"Extra effect", "term"},
                          }));
  // The chart fields are column indices into the row, 6, 3, 4 and 1 when dated, and rowsPerYear
  // follows perYear.
  EXPECT_EQ(table.chart.balance, 6);
  EXPECT_EQ(table.chart.interest, 3);
  EXPECT_EQ(table.chart.principal, 4);
  EXPECT_EQ(table.chart.date, 1);
  EXPECT_EQ(table.chart.rowsPerYear, 12);

  request.firstDate.reset();
  request.perYear = 52;
  const Schedule undated = LoanScheduleTable(request, BuildLoanSchedule(request));
  // Without dates there is no Date column, and no empty inputs.
  EXPECT_EQ(undated.rows[0].size(), 6u);
  EXPECT_EQ(undated.columns[1].name, "payment");
  EXPECT_EQ(undated.totals.size(), 6u);
  EXPECT_EQ(undated.chart.date, -1);
  EXPECT_EQ(undated.columns[undated.chart.balance].name, "balance");
  EXPECT_EQ(undated.columns[undated.chart.interest].name, "interest");
  // With no extras, the Extra effect input is left out entirely, and no input is listed with an
  // empty value.
  request.extras.clear();
  const Schedule plain = LoanScheduleTable(request, BuildLoanSchedule(request));
  for (const auto& [label, value] : plain.inputs) {
    EXPECT_FALSE(value.empty()) << label;
    EXPECT_NE(label, "Extra effect");
  }
  // The schedule built without extras left the earlier undated table untouched, which still
  // reports 52 rows per year.
  EXPECT_EQ(undated.chart.rowsPerYear, 52);
}

}  // namespace
}  // namespace vertora
