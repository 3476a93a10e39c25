#include "investment/annuity.h"

#include <cmath>

namespace vertora {
namespace {

// 1 - (1 + r)^-m, the share of a loan that m payments repay, from
// log1p(r) = ln(1 + r). Built on expm1, it keeps its digits where the power
// is close to 1 (a tiny rate) and cannot overflow where it is huge (a large
// rate over a long term): there it simply tends to 1. For m < 0 it is the
// negative 1 - (1 + r)^|m|.
double RepaidShare(double m, double log1pRate) {
  return -std::expm1(-(m * log1pRate));
}

}  // namespace

// Both formulas are evaluated in this exact order: the shown cents depend on
// the last bit of the double.

double AnnuityPayment(double amount, double ratePercent, double periods) {
  const double r = ratePercent / 100;
  // The annuity formula is 0 / 0 when 1 + r rounds to 1 (a zero or a
  // vanishing rate); its limit there is the plain split.
  if (1 + r == 1) return amount / periods;
  return (amount * r) / RepaidShare(periods, std::log1p(r));
}

double BalanceAfterPayments(double amount, double ratePercent, double periods,
                            double paymentsMade) {
  const double r = ratePercent / 100;
  if (1 + r == 1) return amount * (periods - paymentsMade) / periods;
  const double log1pRate = std::log1p(r);
  return (amount * RepaidShare(periods - paymentsMade, log1pRate)) /
         RepaidShare(periods, log1pRate);
}

}  // namespace vertora
