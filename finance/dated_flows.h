// Cash flows on calendar dates, one "YYYY-MM-DD amount" per line, discounted
// at an annual rate over (days since the earliest flow) / 365.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "finance/amount_list.h"
#include "finance/rate_roots.h"
#include "forms/calendar.h"

namespace vertora {

struct DatedFlow {
  CivilDate date;
  double amount;
};

// The flows in the order typed (dates in any order, the same date allowed
// twice). Lines end with a new line (LF or CRLF) or ";", so a one-line text
// such as a command-line field can hold several; blank lines are skipped.
// Each line is a date and an amount separated by spaces or tabs, the amount
// in the rule of ParseAmountList. The first bad line is named by its number:
// `Line 2: "2008-02-30" is not a date (YYYY-MM-DD)`.
std::variant<std::vector<DatedFlow>, AmountListError> ParseDatedFlows(std::u16string_view text,
                                                                      std::size_t maxCount = 10000);

// Σ A / (1+r)^((d − d0)/365), d0 the earliest date. NaN for a rate at or
// below −100 %, or no flows.
double DatedNetPresentValue(std::span<const DatedFlow> flows, double ratePercent);

// Every annual rate above −100 % at which DatedNetPresentValue is zero.
RateRoots DatedInternalRates(std::span<const DatedFlow> flows);

// Days from the earliest to the latest date; 0 without flows.
long DaySpan(std::span<const DatedFlow> flows);

}  // namespace vertora
