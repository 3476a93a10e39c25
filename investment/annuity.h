// The annuity formulas behind the mortgage forms and the payment plan.
#pragma once

namespace vertora {

// The constant payment per period that repays `amount` in `periods`
// payments at `ratePercent` per period. At a zero rate the loan is simply
// split into equal parts. Exact to a few units in the last place at any
// rate and term: a huge rate over a long term pays amount x rate. Nothing is
// guarded: zero periods give an infinite or not-a-number payment.
double AnnuityPayment(double amount, double ratePercent, double periods);

// The principal still owed after `paymentsMade` regular payments of such an
// annuity; negative when more payments were made than there are periods.
double BalanceAfterPayments(double amount, double ratePercent, double periods, double paymentsMade);

}  // namespace vertora
