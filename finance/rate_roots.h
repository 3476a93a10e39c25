// Every rate at which a stream of cash flows is worth nothing: the internal
// rates of return of periodic and of dated flows.
//
// A flow a_k at time t_k (periods or years) is worth a_k·(1+r)^(−t_k) now.
// With s = ln(1+r) the present value is the exponential sum
// Σ a_k·e^(−t_k·s), whose real roots number at most the sign changes of
// the flows (Descartes' rule holds for real exponents too). The search
// splits the line at r = 0 and works on each side from the far end
// inwards. At every point it samples, the sign changes of the running sums
// of the discounted flows bound the roots beyond that point (Laguerre's
// rule); where the bound leaves room for no root, or for one that a sign
// change then shows, the range is settled by counting. Elsewhere it proves
// ranges free of roots, monotone (one root at most) or turning once (two at
// most) from bounds on the positive and the negative terms and their
// derivatives, and bisects what it cannot prove. Each bracketed root is
// polished by Newton steps kept inside the bracket, falling back to
// bisection. The search stops once it has all the roots the sign changes
// allow, and always within a fixed amount of work.
//
// Flows that add up to exactly 0 (an exact sum, however many and however
// large) have a root exactly at r = 0. A root where the present value
// touches zero without changing sign (a double root, as in −1; 2; −1) is
// found at the turning point, when the value there is zero within rounding.
// Higher multiplicities and near misses closer than rounding can tell are
// reported once, in the middle of the narrow range where the value is lost
// in rounding: such roots are only as accurate as rounding allows (for a
// triple root, about the cube root of the rounding error of the value). A
// root that rounding cannot confirm is reported only when the search settled
// every range and the range it stands for is narrow: the wide flanks of a
// root of high order, as in (1 − x)^20, locate nothing. Rates that
// a double cannot hold as a percentage (above about 1e307 %, or closer to
// −100 % than 3e-14 %) are not reported.
#pragma once

#include <span>
#include <vector>

namespace vertora {

struct RateRoots {
  std::vector<double> ratesPercent;  // ascending, each above −100
  enum class None {
    Found,         // at least one root
    NoSignChange,  // all flows of one sign (or zero): the value never crosses zero
    NoRealRoot,    // the flows change sign, yet the value never reaches zero
  } why = None::NoSignChange;
  // False only when the search reached its work limit (under 100 ms for
  // 10000 flows) before settling every range of rates (extreme flows, many
  // thousands of sign changes, values lost in rounding): a root may then be
  // missing. The roots listed are roots either way: exact, or where the
  // value crosses zero beyond rounding.
  bool complete = true;
};

// Flows at times 0, 1, …, flows.size() − 1.
RateRoots RootsOfPeriodicFlows(std::span<const double> flows);

// amounts[k] at times[k] (in years), in any order; equal times add up.
RateRoots RootsOfTimedFlows(std::span<const double> times, std::span<const double> amounts);

// The root nearest `ratePercent`; of two equally near (within 1e-9) the
// lower. NaN when there is no root.
double ClosestRoot(const RateRoots& roots, double ratePercent);

}  // namespace vertora
