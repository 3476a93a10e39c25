// Time value of money: five linked quantities of a level-payment cash flow,
// any one solved from the other four.
//
//   pv · (1+r)^n + pmt · (1 + r·k) · ((1+r)^n − 1) / r + fv = 0
//
// r is the rate per payment period, k is 1 for payments at the beginning of
// each period and 0 at the end. Money paid out is negative, money received
// positive.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vertora {

enum class PaymentTiming { End, Begin };

struct TvmTerms {
  double n = 0;  // number of payments
  double i = 0;  // nominal annual rate, %
  double pv = 0;
  double pmt = 0;
  double fv = 0;
  double paymentsPerYear = 12;
  double compoundingPerYear = 12;
  PaymentTiming timing = PaymentTiming::End;
};

// The rate per payment period of a nominal annual rate compounded
// `compoundingPerYear` times: (1 + i/(100·c))^(c/p) − 1.
double PeriodicRate(double annualPercent, double paymentsPerYear, double compoundingPerYear);
// Back from a rate per payment period to the nominal annual rate in %.
double AnnualRate(double periodicRate, double paymentsPerYear, double compoundingPerYear);

// A solved quantity, or why none exists (in plain words, for a message box).
struct TvmSolution {
  double value = 0;
  std::u16string problem;            // empty when solved
  std::optional<double> otherValue;  // a second value that balances too (the rate only)
  bool solved() const { return problem.empty(); }
};

TvmSolution SolvePresentValue(const TvmTerms& terms);
TvmSolution SolvePayment(const TvmTerms& terms);
TvmSolution SolveFutureValue(const TvmTerms& terms);
TvmSolution SolvePaymentCount(const TvmTerms& terms);
// Every rate that balances the terms is bracketed and then refined, so the
// search cannot diverge; of two, the one closer to 0 is the value and the
// other is `otherValue`. The search covers every annual rate a double shows
// above -100 %; the problem tells signs that admit no rate from a rate
// outside that range, and terms the rate does not act on.
TvmSolution SolveInterestRate(const TvmTerms& terms);

}  // namespace vertora
