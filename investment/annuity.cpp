#include "investment/annuity.h"

#include <cmath>

namespace vertora {

// Both formulas are evaluated in this exact order: the shown cents depend on
// the last bit of the double.

double AnnuityPayment(double amount, double ratePercent, double periods) {
  const double r = ratePercent / 100;
  // The annuity formula is 0 / 0 when 1 + r rounds to 1 (a zero or a
  // vanishing rate); its limit there is the plain split.
  if (1 + r == 1) return amount / periods;
  const double d = std::pow(1 + r, periods);
  return ((r * d) / (d - 1)) * amount;
}

double BalanceAfterPayments(double amount, double ratePercent, double periods,
                            double paymentsMade) {
  const double q = 1 + ratePercent / 100;
  if (q == 1) return amount * (periods - paymentsMade) / periods;
  const double dn = std::pow(q, periods);
  const double dk = std::pow(q, paymentsMade);
  return ((dn - dk) / (dn - 1)) * amount;
}

}  // namespace vertora
