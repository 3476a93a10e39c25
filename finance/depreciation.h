// Depreciation schedules: how much of an asset's cost each year writes off,
// by straight line, sum of the years' digits, declining balance (pure, or
// switching to straight line) and units of production.
//
// Amounts are whole cents, worked out in exact decimal from the figures as
// typed: each year's depreciation is its exact amount rounded half up, and
// the year that ends the write-off (the last that writes off anything) takes
// what rounding left, so the schedule ends exactly where the method does: on
// the salvage value for every method but pure declining balance, which ends
// where its rate takes it (never below salvage).
//
// A first year of fewer than 12 months writes off that share of a full
// year; every later year then covers the rest of one asset year and the
// start of the next, and a final partial year ends the schedule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/schedule.h"

namespace vertora {

enum class DepreciationMethod {
  StraightLine,             // "sl"
  SumOfYearsDigits,         // "syd"
  DecliningBalance,         // "ddb"
  DecliningToStraightLine,  // "ddb_sl"
  Units,                    // "units"
};

// The method a form names ("sl", "syd", "ddb", "ddb_sl", "units"); nothing
// for any other text.
std::optional<DepreciationMethod> ParseDepreciationMethod(std::string_view name);
std::string DepreciationMethodName(DepreciationMethod method);

// The keyword that names each method in forms, in DepreciationMethod order.
inline constexpr std::array<std::u16string_view, 5> kDepreciationMethodKeywords = {
    u"sl", u"syd", u"ddb", u"ddb_sl", u"units"};

inline constexpr int kMaxDepreciationLife = 100;
// Cost and salvage above this lose cents in a double.
inline constexpr double kMaxDepreciationAmount = 1e12;

struct DepreciationRequest {
  double cost = 0;
  double salvage = 0;
  int life = 0;  // years, 1 to kMaxDepreciationLife
  DepreciationMethod method = DepreciationMethod::StraightLine;
  double factor = 2;         // declining methods: the rate is factor / life
  int firstYearMonths = 12;  // 1 to 12
  double unitsTotal = 0;     // units: the asset's whole output
  // units: one figure per schedule year (life years, one more after a
  // partial first year), adding up to unitsTotal.
  std::vector<double> unitsPerYear = {};
};

struct DepreciationYear {
  int year = 0;  // from 1
  double depreciation = 0;
  double accumulated = 0;  // depreciation up to and including this year
  double bookValue = 0;    // cost - accumulated
};

// What is wrong with the request in plain words, or nothing when it is usable.
std::optional<std::u16string> DepreciationRequestError(const DepreciationRequest& request);

// The schedule year by year, or what is wrong with the request.
std::variant<std::vector<DepreciationYear>, std::u16string> BuildDepreciation(
    const DepreciationRequest& request);

// The schedule as the schedule window and vertora-calc show it: columns
// year, depreciation, accumulated and book_value with two decimals, the
// inputs for its heading, the total depreciation under its column; the chart
// draws the book value as the line and each year's depreciation as the bar.
Schedule DepreciationScheduleTable(const DepreciationRequest& request,
                                   const std::vector<DepreciationYear>& years);

}  // namespace vertora
