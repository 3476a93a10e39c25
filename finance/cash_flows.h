// Capital budgeting over periodic cash flows: flows[t] falls at the end of
// period t, flows[0] (CF0) now. Rates are percentages per period.
#pragma once

#include <optional>
#include <span>

#include "finance/rate_roots.h"

namespace vertora {

// Σ CFt / (1+r)^t: CF0 is not discounted. NaN for a rate at or below
// −100 % or not finite.
double NetPresentValue(std::span<const double> flows, double ratePercent);

// The same value carried to the last period: NPV · (1+r)^N.
double NetFutureValue(std::span<const double> flows, double ratePercent);

// Every rate above −100 % at which the net present value is zero.
RateRoots InternalRatesOfReturn(std::span<const double> flows);

// (FV of the positive flows at `reinvestPercent`, at period N / −PV of the
// negative flows at `financePercent`, now)^(1/N) − 1, in percent. NaN when
// there are no positive or no negative flows, or a rate is at or below −100 %.
double ModifiedInternalRate(std::span<const double> flows, double financePercent,
                            double reinvestPercent);

// The first t where the running sum turns from negative to ≥ 0, counted
// within the period as t − 1 + (what was still missing) / CFt; 0 when the
// running sum is never negative; nullopt when it stays negative ("never").
std::optional<double> Payback(std::span<const double> flows);
// The same on the discounted flows CFt / (1+r)^t; NaN for a rate at or below
// −100 %.
std::optional<double> DiscountedPayback(std::span<const double> flows, double ratePercent);

// PV of the flows after CF0 / −CF0; NaN unless CF0 < 0.
double ProfitabilityIndex(std::span<const double> flows, double ratePercent);

}  // namespace vertora
