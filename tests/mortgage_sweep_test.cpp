// The mortgage figures over seeded loans from ordinary to awkward: the
// payment, every row of the payment plan and the balance form against exact
// decimal arithmetic, and the signs the plan shows. The reference is
// Boost.Multiprecision's 50-digit decimal float; (1 + r)^-m is built by
// repeated multiplication, so it shares no code or formula with what it
// checks.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "forms/number_text.h"
#include "investment/annuity.h"
#include "investment/payment_plan.h"

namespace vertora {
namespace {

// Without expression templates: every expression is a plain 50-digit number.
using Exact = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<50>,
                                            boost::multiprecision::et_off>;

// A loan as the user types it.
struct Loan {
  std::string amount;
  std::string ratePercent;
  int periods = 0;
};

std::string Describe(const Loan& loan) {
  return loan.amount + " at " + loan.ratePercent + " % over " + std::to_string(loan.periods);
}

// Loans drawn from the engine's raw output rather than through the standard
// distributions, whose results each library chooses for itself.
class LoanDrawer {
 public:
  explicit LoanDrawer(std::uint64_t seed) : engine_(seed) {}

  double uniform(double low, double high) {
    return low + std::ldexp(static_cast<double>(engine_() >> 11), -53) * (high - low);
  }
  double logUniform(double low, double high) {
    return std::exp(uniform(std::log(low), std::log(high)));
  }
  // `value` rounded to `decimals` places, as a plain decimal text.
  static std::string Decimal(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
  }

  // 0.1 to 2 % a period for up to 40 years of months, 1000 to a million.
  Loan ordinary() {
    return {Decimal(uniform(1000, 1e6), 2), Decimal(uniform(0.1, 2), 3),
            static_cast<int>(uniform(1, 481))};
  }
  // 1e-6 to 50 % a period, 1 to 10000 periods, a cent to a billion.
  Loan awkward() {
    return {Decimal(logUniform(0.01, 1e9), 2), Decimal(logUniform(1e-6, 50), 9),
            static_cast<int>(std::lround(logUniform(1, kMaxPlanPeriods)))};
  }
  // 1 to 50 % a period over up to 480 periods, a cent to a billion: the
  // payment is often within a hair of the first interest.
  Loan steep() {
    return {Decimal(logUniform(0.01, 1e9), 2), Decimal(uniform(1, 50), 2),
            static_cast<int>(uniform(1, 481))};
  }

 private:
  std::mt19937_64 engine_;
};

std::vector<Loan> SeededLoans() {
  std::vector<Loan> loans = {
      {"100000", "1", 12},          // the worked example
      {"100000", "10", 360},        // a running balance drifts by thousands here
      {"1000", "1", 10000},         // and here stands still until the last row
      {"1000000000", "0.0001", 1},  // (1 + r)^n - 1 loses digits
      {"100000", "100", 2000},      // (1 + r)^n overflows
      {"12.22", "12.28", 480},      // the payment is a hair below the interest
  };
  LoanDrawer draw(20240611);
  for (int i = 0; i < 300; ++i) loans.push_back(draw.ordinary());
  for (int i = 0; i < 300; ++i) loans.push_back(draw.awkward());
  return loans;
}

// Compares computed figures with exact ones and keeps the worst error seen;
// tells the first few faults only. Everything stays in 50 digits: turning
// one into a double is slow.
class Checker {
 public:
  // A figure below kCheckedBelow must be within half a cent of the exact
  // one: its two decimals then show the exact figure rounded (or, at a near
  // tie, its neighbour).
  static constexpr double kCheckedBelow = 1e13;
  static constexpr double kTolerance = 0.005;

  void expectNear(double computed, const Exact& exact, const char* what, int row) {
    if (!(abs(exact) < limit_)) return;
    ++checked_;
    const Exact error = abs(Exact(computed) - exact);
    if (error > worst_) worst_ = error;
    if (!(error <= tolerance_) && ++failures_ <= 10) {
      ADD_FAILURE() << what << " of row " << row << ": " << computed << " but exactly "
                    << exact.str(20, std::ios::fixed) << " (off by " << error << ")";
    }
  }
  void expectSame(double plan, double balanceForm, int row) {
    if (plan != balanceForm && ++failures_ <= 10) {
      ADD_FAILURE() << "after payment " << row << " the plan owes " << plan
                    << " but the balance form " << balanceForm;
    }
  }
  long checked() const { return checked_; }
  double worst() const { return worst_.convert_to<double>(); }

 private:
  const Exact limit_{kCheckedBelow};
  const Exact tolerance_{kTolerance};
  long checked_ = 0;
  long failures_ = 0;
  Exact worst_{0};
};

TEST(AnnuityExactTest, PaymentPlanAndBalanceAgreeWithExactArithmeticToTheCent) {
  Checker check;
  for (const Loan& loan : SeededLoans()) {
    SCOPED_TRACE(Describe(loan));
    const double amount = ParseNumber(loan.amount);
    const double rate = ParseNumber(loan.ratePercent);
    const int n = loan.periods;
    const double periods = n;

    // (1 + r)^-m for m = 0 ... n, and D = amount / (1 - (1 + r)^-n), so that
    // the balance after k payments is D (1 - (1 + r)^-(n - k)).
    const Exact r = Exact(loan.ratePercent) / 100;
    const Exact discount = 1 / (1 + r);
    std::vector<Exact> power(static_cast<size_t>(n) + 1, Exact(1));
    for (int m = 1; m <= n; ++m) power[m] = power[m - 1] * discount;
    const Exact scale = Exact(loan.amount) / (1 - power[n]);
    const auto exactBalance = [&](int k) { return scale * (1 - power[n - k]); };

    check.expectNear(AnnuityPayment(amount, rate, periods), scale * r, "payment", 0);
    // One payment too many leaves the payment owed back.
    check.expectNear(BalanceAfterPayments(amount, rate, periods, n + 1), -scale * r, "balance form",
                     n + 1);

    const std::vector<PlanRow> rows = PaymentPlanRows({amount, rate, periods});
    ASSERT_EQ(rows.size(), static_cast<size_t>(n));
    Exact before = Exact(loan.amount);
    for (int k = 1; k <= n; ++k) {
      const PlanRow& row = rows[k - 1];
      const Exact after = k < n ? exactBalance(k) : Exact(0);
      check.expectNear(row.payment, k < n ? scale * r : before * (1 + r), "payment", k);
      check.expectNear(row.interest, before * r, "interest", k);
      check.expectNear(row.capitalCovered, before - after, "capital covered", k);
      check.expectNear(row.balance, after, "balance", k);
      check.expectSame(row.balance, BalanceAfterPayments(amount, rate, periods, k), k);
      before = after;
    }
  }
  std::printf("[          ] %ld figures checked; the worst is off by %.3g\n", check.checked(),
              check.worst());
}

TEST(PaymentPlanSignTest, NoFigureOfAFinitePlanIsNegativeOrShowsMinusZero) {
  LoanDrawer draw(7);
  std::vector<Loan> loans;
  for (int i = 0; i < 2000; ++i) loans.push_back(draw.steep());
  for (int i = 0; i < 300; ++i) loans.push_back(draw.awkward());
  for (const Loan& loan : loans) {
    SCOPED_TRACE(Describe(loan));
    const MortgagePlanInput input{ParseNumber(loan.amount), ParseNumber(loan.ratePercent),
                                  static_cast<double>(loan.periods)};
    for (const PlanRow& row : PaymentPlanRows(input)) {
      for (double figure : {row.payment, row.interest, row.capitalCovered, row.balance}) {
        ASSERT_TRUE(std::isfinite(figure)) << "row " << row.period;
        ASSERT_FALSE(std::signbit(figure)) << "row " << row.period << ": " << figure;
      }
    }
    ASSERT_EQ(BuildPaymentPlanText(input).find(u"-0.00"), std::u16string::npos);
  }
}

}  // namespace
}  // namespace vertora
