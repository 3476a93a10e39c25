#include "finance/depreciation.h"

#include <algorithm>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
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

using Rational = boost::multiprecision::cpp_rational;

// The decimal a figure was typed as: the shortest text that reads back as the same double.
Rational TypedDecimal(double value) {
  std::array<char, 400> buffer;
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
          .ptr;
  Rational decimal = 0;
  Rational scale = 1;
  bool fraction = false;
  for (const char* c = buffer.data(); c != end; ++c) {
    if (*c == '.') {
      fraction = true;
      continue;
    }
    decimal = decimal * 10 + (*c - '0');
    if (fraction) scale *= 10;
  }
  return decimal / scale;
}

// Half up, as the loan planner rounds its cents.
long long RoundedHalfUp(const Rational& cents) {
  using boost::multiprecision::cpp_int;
  const Rational shifted = cents + Rational(1, 2);
  cpp_int whole = numerator(shifted) / denominator(shifted);
  if (shifted < 0 && whole * denominator(shifted) != numerator(shifted)) --whole;
  return static_cast<long long>(whole);
}

// What each asset year writes off, exactly, in cents. Asset years start when the asset does;
// with a partial first year they straddle the schedule's years.
std::vector<Rational> AssetYears(const DepreciationRequest& request, const Rational& cost,
                                 const Rational& salvage) {
  const int life = request.life;
  const Rational depreciable = cost - salvage;
  const Rational rate = TypedDecimal(request.factor) / life;
  std::vector<Rational> amounts;
  amounts.reserve(static_cast<std::size_t>(life));
  Rational book = cost;
  bool straightLineNow = false;
  for (int year = 1; year <= life; ++year) {
    const int remaining = life - year + 1;
    Rational amount = 0;
    switch (request.method) {
      case DepreciationMethod::StraightLine:
        amount = depreciable / life;
        break;
      case DepreciationMethod::SumOfYearsDigits:
        amount = depreciable * remaining / (life * (life + 1) / 2);
        break;
      case DepreciationMethod::DecliningBalance:
      case DepreciationMethod::DecliningToStraightLine: {
        const Rational declining = std::min<Rational>(book * rate, book - salvage);
        const Rational straightLine = (book - salvage) / remaining;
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
    if (amount < 0) amount = 0;
    book -= amount;
    amounts.push_back(amount);
  }
  return amounts;
}

// The schedule's years, exactly, in cents: each takes its months' share of the asset years it
// covers.
std::vector<Rational> ScheduleAmounts(const DepreciationRequest& request, const Rational& cost,
                                      const Rational& salvage) {
  if (request.method == DepreciationMethod::Units) {
    const Rational total = TypedDecimal(request.unitsTotal);
    std::vector<Rational> amounts;
    for (double units : request.unitsPerYear) {
      amounts.push_back((cost - salvage) * TypedDecimal(units) / total);
    }
    return amounts;
  }
  const std::vector<Rational> assetYears = AssetYears(request, cost, salvage);
  if (request.firstYearMonths == 12) return assetYears;
  const Rational firstShare(request.firstYearMonths, 12);
  std::vector<Rational> amounts(assetYears.size() + 1, Rational(0));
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

  // Cost and salvage to the cent, half up from the decimals typed.
  const long long costCents = RoundedHalfUp(TypedDecimal(request.cost) * 100);
  const long long salvageCents = RoundedHalfUp(TypedDecimal(request.salvage) * 100);
  const long long depreciableCents = costCents - salvageCents;
  const std::vector<Rational> amounts =
      ScheduleAmounts(request, Rational(costCents), Rational(salvageCents));

  // Each year is its exact amount rounded half up, but for the year that ends the write-off
  // (the last that writes off anything): it takes what the others' rounding left, so that the
  // total is the exact total rounded once, and no year after it shows a stray cent.
  Rational exactTotal = 0;
  std::size_t closing = 0;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    exactTotal += amounts[i];
    if (amounts[i] > 0) closing = i;
  }
  const long long totalCents = std::clamp(RoundedHalfUp(exactTotal), 0LL, depreciableCents);

  std::vector<DepreciationYear> years;
  years.reserve(amounts.size());
  long long accumulatedCents = 0;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const long long wanted = i == closing  ? totalCents - accumulatedCents
                             : i > closing ? 0
                                           : RoundedHalfUp(amounts[i]);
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
  schedule.chart = {
      .balance = 3, .interest = -1, .principal = 1, .date = -1, .rowsPerYear = 1, .row = "Year"};
  return schedule;
}

}  // namespace vertora
