#include "finance/depreciation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// Each method's title for the schedule heading, in DepreciationMethod order.
constexpr std::array<std::string_view, 5> kMethodTitles = {
    "Straight line", "Sum of the years' digits", "Declining balance",
    "Declining balance, then straight line", "Units of production"};
static_assert(kMethodTitles.size() == kDepreciationMethodKeywords.size());

// The position of `method` in the tables, or 0 for a value outside the enum.
std::size_t IndexOf(DepreciationMethod method) {
  const auto index = static_cast<std::size_t>(method);
  return index < kDepreciationMethodKeywords.size() ? index : 0;
}

bool IsDeclining(DepreciationMethod method) {
  return method == DepreciationMethod::DecliningBalance ||
         method == DepreciationMethod::DecliningToStraightLine;
}

// The years the schedule has: one more after a partial first year.
int ScheduleYears(const DepreciationRequest& request) {
  return request.life + (request.firstYearMonths < 12 ? 1 : 0);
}

long long Cents(double amount) {
  return std::llround(amount * 100);
}

std::string MoneyText(double amount) {
  // The figures never fall below zero; this only keeps "-0.00" out.
  std::string text;
  AppendResult(text, ResultFormat::TwoDecimals, amount == 0 ? 0.0 : amount);
  return text;
}

// A count such as units, with no trailing zeros and at most 12 significant
// digits, so that a sum of tenths reads 0.3 rather than 0.30000000000000004.
std::string CountText(double value) {
  std::array<char, 32> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 12)
                       .ptr;
  return std::string(buffer.data(), end);
}

std::optional<std::u16string> UnitsError(const DepreciationRequest& request) {
  if (!(request.unitsTotal > 0) || !std::isfinite(request.unitsTotal)) {
    return u"The total units must be more than zero.";
  }
  const int years = ScheduleYears(request);
  if (static_cast<int>(request.unitsPerYear.size()) != years) {
    std::string yearsText = std::to_string(years) + " years";
    if (years > request.life)
      yearsText += " (a life of " + std::to_string(request.life) + " and a final partial year)";
    const std::size_t given = request.unitsPerYear.size();
    return U16((given == 1 ? std::string("There is 1 figure")
                           : "There are " + std::to_string(given) + " figures") +
               " of units per year for " + yearsText + "; give one for each year.");
  }
  double sum = 0;
  for (std::size_t i = 0; i < request.unitsPerYear.size(); ++i) {
    const double units = request.unitsPerYear[i];
    if (!(units >= 0) || !std::isfinite(units)) {
      return U16("The units of year " + std::to_string(i + 1) + " must be zero or more.");
    }
    sum += units;
  }
  const double difference = sum - request.unitsTotal;
  if (std::abs(difference) > 1e-9 * request.unitsTotal) {
    // The sum carries the rounding of a double, some 1e-15 of its size: the
    // difference is shown to 12 digits of the larger figure, not past them.
    const double quantum =
        std::pow(10.0, std::floor(std::log10(std::max(sum, request.unitsTotal))) - 11);
    const double shown = std::round(std::abs(difference) / quantum) * quantum;
    return U16("The units per year add up to " + CountText(sum) + ", " + CountText(shown) +
               (difference < 0 ? " fewer" : " more") + " than the total units (" +
               CountText(request.unitsTotal) + ").");
  }
  return std::nullopt;
}

// What each asset year writes off at full precision, from its cost and
// salvage in whole cents. Asset years start when the asset does; with a
// partial first year they straddle the schedule's years.
std::vector<double> AssetYears(const DepreciationRequest& request, double cost, double salvage) {
  const int life = request.life;
  const double depreciable = cost - salvage;
  std::vector<double> amounts;
  amounts.reserve(static_cast<std::size_t>(life));
  double book = cost;
  bool straightLineNow = false;
  for (int year = 1; year <= life; ++year) {
    const int remaining = life - year + 1;
    double amount = 0;
    switch (request.method) {
      case DepreciationMethod::StraightLine:
        amount = depreciable / life;
        break;
      case DepreciationMethod::SumOfYearsDigits:
        amount = depreciable * remaining / (life * (life + 1) / 2.0);
        break;
      case DepreciationMethod::DecliningBalance:
      case DepreciationMethod::DecliningToStraightLine: {
        const double declining = std::min(book * request.factor / life, book - salvage);
        const double straightLine = (book - salvage) / remaining;
        if (request.method == DepreciationMethod::DecliningToStraightLine &&
            straightLine > declining) {
          straightLineNow = true;
        }
        amount = straightLineNow ? straightLine : declining;
        break;
      }
      case DepreciationMethod::Units:
        break;  // no asset years: the units give the schedule's years directly
    }
    amount = std::max(amount, 0.0);
    book -= amount;
    amounts.push_back(amount);
  }
  return amounts;
}

// The schedule's years at full precision: each takes its months' share of
// the asset years it covers.
std::vector<double> ScheduleAmounts(const DepreciationRequest& request, double cost,
                                    double salvage) {
  if (request.method == DepreciationMethod::Units) {
    // Each year's share of the units first: a share is at most 1, however
    // small the unit.
    std::vector<double> amounts;
    for (double units : request.unitsPerYear) {
      amounts.push_back((cost - salvage) * (units / request.unitsTotal));
    }
    return amounts;
  }
  const std::vector<double> assetYears = AssetYears(request, cost, salvage);
  if (request.firstYearMonths == 12) return assetYears;
  const double firstShare = request.firstYearMonths / 12.0;
  std::vector<double> amounts(assetYears.size() + 1, 0.0);
  for (std::size_t i = 0; i < assetYears.size(); ++i) {
    amounts[i] += firstShare * assetYears[i];
    amounts[i + 1] += (1 - firstShare) * assetYears[i];
  }
  return amounts;
}

}  // namespace

std::optional<DepreciationMethod> ParseDepreciationMethod(std::string_view name) {
  for (std::size_t i = 0; i < kDepreciationMethodKeywords.size(); ++i) {
    const std::u16string_view keyword = kDepreciationMethodKeywords[i];
    if (std::equal(name.begin(), name.end(), keyword.begin(), keyword.end())) {
      return static_cast<DepreciationMethod>(i);
    }
  }
  return std::nullopt;
}

std::string DepreciationMethodName(DepreciationMethod method) {
  return Utf16ToUtf8(kDepreciationMethodKeywords[IndexOf(method)]);
}

std::optional<std::u16string> DepreciationRequestError(const DepreciationRequest& request) {
  if (!(request.cost > 0) || !std::isfinite(request.cost)) {
    return u"The cost must be more than zero.";
  }
  if (request.cost > kMaxDepreciationAmount) {
    return U16("The cost must not be above " + MoneyText(kMaxDepreciationAmount) + ".");
  }
  if (!(request.salvage >= 0) || !std::isfinite(request.salvage)) {
    return u"The salvage value must be zero or more.";
  }
  if (request.salvage > request.cost) {
    return U16("The salvage value (" + MoneyText(request.salvage) + ") is above the cost (" +
               MoneyText(request.cost) + ").");
  }
  if (request.life < 1 || request.life > kMaxDepreciationLife) {
    return U16("The life must be a whole number of years from 1 to " +
               std::to_string(kMaxDepreciationLife) + ".");
  }
  if (request.firstYearMonths < 1 || request.firstYearMonths > 12) {
    return u"The first year must have from 1 to 12 months.";
  }
  if (IsDeclining(request.method) && (!(request.factor > 0) || !std::isfinite(request.factor))) {
    return u"The declining-balance factor must be more than zero.";
  }
  if (request.method == DepreciationMethod::Units) return UnitsError(request);
  return std::nullopt;
}

std::variant<std::vector<DepreciationYear>, std::u16string> BuildDepreciation(
    const DepreciationRequest& request) {
  if (auto error = DepreciationRequestError(request)) return *std::move(error);

  const long long costCents = Cents(request.cost);
  const long long depreciableCents = costCents - Cents(request.salvage);
  const std::vector<double> amounts =
      ScheduleAmounts(request, costCents / 100.0, (costCents - depreciableCents) / 100.0);

  // The last year absorbs the rounding of the others: the total is the
  // full-precision total rounded once.
  double exactTotal = 0;
  for (double amount : amounts) exactTotal += amount;
  const long long totalCents = std::clamp(Cents(exactTotal), 0LL, depreciableCents);

  std::vector<DepreciationYear> years;
  years.reserve(amounts.size());
  long long accumulatedCents = 0;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const bool last = i + 1 == amounts.size();
    const long long wanted = last ? totalCents - accumulatedCents : Cents(amounts[i]);
    const long long cents = std::clamp(wanted, 0LL, depreciableCents - accumulatedCents);
    accumulatedCents += cents;
    years.push_back({static_cast<int>(i) + 1, cents / 100.0, accumulatedCents / 100.0,
                     (costCents - accumulatedCents) / 100.0});
  }
  return years;
}

Schedule DepreciationScheduleTable(const DepreciationRequest& request,
                                   const std::vector<DepreciationYear>& years) {
  Schedule schedule;
  schedule.title = "Depreciation schedule";
  schedule.inputs = {
      {"Cost", MoneyText(request.cost)},
      {"Salvage value", MoneyText(request.salvage)},
      {"Life", std::to_string(request.life) + (request.life == 1 ? " year" : " years")},
      {"Method", std::string(kMethodTitles[IndexOf(request.method)])},
  };
  if (IsDeclining(request.method))
    schedule.inputs.emplace_back("Factor", CountText(request.factor));
  if (request.firstYearMonths < 12) {
    schedule.inputs.emplace_back("First year", std::to_string(request.firstYearMonths) + " months");
  }
  if (request.method == DepreciationMethod::Units) {
    schedule.inputs.emplace_back("Total units", CountText(request.unitsTotal));
  }

  using Kind = ScheduleColumn::Kind;
  schedule.columns = {{"year", "Year", Kind::Count},
                      {"depreciation", "Depreciation", Kind::Money},
                      {"accumulated", "Accumulated", Kind::Money},
                      {"book_value", "Book value", Kind::Money}};
  for (const DepreciationYear& year : years) {
    schedule.rows.push_back({std::to_string(year.year), MoneyText(year.depreciation),
                             MoneyText(year.accumulated), MoneyText(year.bookValue)});
  }
  // The whole cents of every year add up to the last year's accumulated figure.
  const double total = years.empty() ? 0.0 : years.back().accumulated;
  schedule.totals = {"", MoneyText(total), "", ""};
  // The book value falls as a line; each year's depreciation is its bar.
  schedule.chart = {.balance = 3, .interest = -1, .principal = 1, .date = -1, .rowsPerYear = 1};
  return schedule;
}

}  // namespace vertora
