/*
 * Reads a data list, typed or pasted as text, into x values and optional y values, and computes
 * summary statistics and regressions from them. ParseDataList picks one of two readers: a
 * tab-separated two-column paste, or entries split by blanks, line breaks or semicolons, where an
 * "x,y" entry is a pair. Either reader stops at the first bad entry with a numbered message.
 * Summarize takes the mean from exact decimal sums and the spreads from compensated sums of
 * deviations. Fit turns the logarithmic, exponential and power models into a straight-line fit of
 * logged values, and PredictY and PredictX evaluate and invert the fitted curve.
 */
#include "finance/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "finance/amount_list.h"
#include "finance/decimal_sums.h"

namespace vertora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr bool IsSeparator(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u';';
}
// Leaves out line breaks and semicolons, so Trimmed clears only the edges of one line or cell.
constexpr bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r';
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

DataListError EntryError(std::size_t position, std::u16string_view entry,
                         std::u16string_view problem) {
  return {u"Data entry " + CountText(position) + u" (" + QuoteEntry(entry) + u") " +
          std::u16string(problem)};
}

// A two-column spreadsheet selection: no commas or semicolons, more than
// one line with figures, and a tab between two cells on some line.
bool IsColumnPaste(std::u16string_view text) {
  if (text.find_first_of(u",;") != std::u16string_view::npos) return false;
  std::size_t lines = 0;
  bool innerTab = false;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = Trimmed(text.substr(start, end - start));
    if (!line.empty()) {
      ++lines;
      // Trimming has already removed edge tabs, so only a tab between cells counts.
      innerTab = innerTab || line.find(u'\t') != std::u16string_view::npos;
    }
    // Past the last line, start exceeds the size and the loop ends. A trailing newline only adds
    // one empty line, which is skipped.
    start = end + 1;
  }
  return lines > 1 && innerTab;
}

// Reads one entry into the data set: a figure `x`, or the pair `x`, `y`.
std::optional<DataListError> AddEntry(DataSet& data, std::size_t position,
                                      std::u16string_view entry, std::u16string_view x,
                                      std::optional<std::u16string_view> y) {
  // `what` builds the message. A pair gives "has an x that is not a number", and a single figure,
  // with an empty prefix, gives "is not a number".
  const auto read = [&](std::u16string_view text, std::u16string_view what,
                        double& value) -> std::optional<DataListError> {
    switch (ReadAmount(text, value)) {
      case AmountProblem::None:
        return std::nullopt;
      case AmountProblem::NotANumber:
        return EntryError(position, entry, std::u16string(what) + u"is not a number");
      case AmountProblem::TooLarge:
        return EntryError(position, entry, std::u16string(what) + u"is too large");
    }
    return std::nullopt;
  };
  double xValue = 0;
  if (auto problem = read(x, y ? u"has an x that " : u"", xValue)) return problem;
  if (!y) {
    data.x.push_back(xValue);
    return std::nullopt;
  }
  double yValue = 0;
  if (auto problem = read(*y, u"has a y that ", yValue)) return problem;
  // x and y are pushed together, only once both have been read, so the two lists stay the same
  // length.
  data.x.push_back(xValue);
  data.y.push_back(yValue);
  return std::nullopt;
}

DataListError TooMany(std::size_t maxEntries) {
  return {u"More than " + CountText(maxEntries) + u" data entries"};
}

// Each nonblank line is one entry, and it must hold exactly one inner tab with a nonempty second
// cell. A third column is refused.
std::variant<DataSet, DataListError> ParseColumns(std::u16string_view text,
                                                  std::size_t maxEntries) {
  DataSet data;
  std::size_t position = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    // The limit is checked before the entry is read, so entry maxEntries + 1 is refused even when
    // it is malformed.
    if (++position > maxEntries) return TooMany(maxEntries);
    const std::size_t tab = line.find(u'\t');
    const std::u16string_view x = tab == std::u16string_view::npos ? line : line.substr(0, tab);
    const std::u16string_view y =
        tab == std::u16string_view::npos ? std::u16string_view() : Trimmed(line.substr(tab + 1));
    if (tab == std::u16string_view::npos || y.empty() ||
        y.find(u'\t') != std::u16string_view::npos) {
      return EntryError(position, line, u"is not an x and a y in two columns");
    }
    if (auto problem = AddEntry(data, position, line, Trimmed(x), y)) return *problem;
  }
  return data;
}

// The text with the blanks beside each comma left out, so that "1, 2" is one entry.
std::u16string JoinPairs(std::u16string_view text) {
  std::u16string joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != u' ' && text[i] != u'\t') {
      joined.push_back(text[i++]);
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) ++end;
    const bool besideComma =
        (!joined.empty() && joined.back() == u',') || (end < text.size() && text[end] == u',');
    if (!besideComma) joined.append(text.substr(i, end - i));
    i = end;
  }
  return joined;
}

std::variant<DataSet, DataListError> ParseEntries(std::u16string_view text,
                                                  std::size_t maxEntries) {
  DataSet data;
  std::optional<bool> pairs;  // decided by the first entry
  std::size_t position = 0;
  for (std::size_t i = 0;;) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    const std::u16string_view entry = text.substr(start, i - start);
    if (++position > maxEntries) return TooMany(maxEntries);

    const std::size_t comma = entry.find(u',');
    const bool pair = comma != std::u16string_view::npos;
    // The first entry decides whether the whole list holds pairs or single figures. For example,
    // in "1,2 3" the second entry is refused.
    if (!pairs) pairs = pair;
    if (pair != *pairs) {
      return EntryError(position, entry,
                        pair ? u"is an x,y pair, but the entries before it are single figures"
                             : u"is a single figure, but the entries before it are x,y pairs");
    }
    // A second comma, as in "1,2,3", is refused rather than read as a pair.
    if (pair && entry.find(u',', comma + 1) != std::u16string_view::npos) {
      return EntryError(position, entry, u"has more than one comma: write one x,y pair");
    }
    auto problem =
        pair ? AddEntry(data, position, entry, entry.substr(0, comma), entry.substr(comma + 1))
             : AddEntry(data, position, entry, entry, std::nullopt);
    if (problem) return *problem;
  }
  return data;
}

// to_chars without a format gives the shortest decimal that reads back to the same double, well
// within 32 characters. Its ASCII characters widen one to one.
std::u16string ShortestText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::u16string(buffer, end);
}

}  // namespace

// A text of only blanks or separators reads as no entries and is reported as an empty list. Reader
// errors pass through unchanged.
std::variant<DataSet, DataListError> ParseDataList(std::u16string_view text,
                                                   std::size_t maxEntries) {
  auto parsed = IsColumnPaste(text) ? ParseColumns(text, maxEntries)
                                    : ParseEntries(JoinPairs(text), maxEntries);
  if (auto* data = std::get_if<DataSet>(&parsed); data != nullptr && data->x.empty()) {
    return DataListError{u"The data list is empty"};
  }
  return parsed;
}

// Keeps the rounding error of each addition, taken from the operand of larger magnitude. For
// example, with sum 1e16 and value 1, the total stays 1e16 and the compensation gains (1e16 −
// 1e16) + 1 = 1.
void CompensatedSum::add(double value) {
  const double total = sum_ + value;
  compensation_ +=
      std::abs(sum_) >= std::abs(value) ? (sum_ - total) + value : (value - total) + sum_;
  sum_ = total;
}

Summary Summarize(std::span<const double> values) {
  Summary summary{.n = values.size()};
  // An empty span returns only n = 0, with every other member at its default.
  if (values.empty()) return summary;
  CompensatedSum sum;
  CompensatedSum squares;
  DecimalSums exact;
  for (double v : values) {
    sum.add(v);
    squares.add(v * v);
  }
  exact.add(values);
  const double n = static_cast<double>(values.size());
  summary.sum = sum.total();
  summary.sumOfSquares = squares.total();
  summary.exactSum = exact.sum();
  summary.exactSumOfSquares = exact.sumOfSquares();
  // The mean of the exact sum, rounded once: right to its last digit far from zero.
  summary.mean = NearestDouble(summary.exactSum / values.size());
  // Deviations from the mean, corrected by their own (small) sum.
  CompensatedSum deviations;
  CompensatedSum squaredDeviations;
  for (double v : values) {
    // The rounded mean m is off from the true mean by a little, so Σd ≈ n × (true mean − m).
    // Subtracting drift² / n removes the n × (true mean − m)² that m adds to Σd², and the clamp
    // stops rounding from going below zero. For example, 1, 2, 3 give d = −1, 0, 1, a spread of 2,
    // a population SD of √(2/3) ≈ 0.8165 and a sample SD of 1. One value gives a sample SD of NaN.
    const double d = v - summary.mean;
    deviations.add(d);
    squaredDeviations.add(d * d);
  }
  const double drift = deviations.total();
  const double spread = std::max(0.0, squaredDeviations.total() - drift * drift / n);
  summary.populationSd = std::sqrt(spread / n);
  summary.sampleSd = values.size() > 1 ? std::sqrt(spread / (n - 1)) : kNaN;
  return summary;
}

std::variant<Regression, std::u16string> Fit(RegressionModel model, std::span<const double> x,
                                             std::span<const double> y) {
  // Only as many pairs as the shorter list holds are used.
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return std::u16string(u"A regression needs at least 2 x,y pairs !!!");
  const bool logX = model == RegressionModel::Logarithmic || model == RegressionModel::Power;
  const bool logY = model == RegressionModel::Exponential || model == RegressionModel::Power;
  const std::u16string modelName(kRegressionModelKeywords[static_cast<std::size_t>(model)]);

  std::vector<double> loggedX;
  std::vector<double> loggedY;
  const auto logged = [&](std::span<const double> values, std::u16string_view axis,
                          std::vector<double>& out) -> std::optional<std::u16string> {
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      // The negated test catches zero, negative values and NaN. Entries are numbered from 1.
      if (!(values[i] > 0)) {
        return u"Data entry " + CountText(i + 1) + u" has " + std::u16string(axis) + u" = " +
               ShortestText(values[i]) + u", but the " + modelName + u" model needs every " +
               std::u16string(axis) + u" above zero !!!";
      }
      out[i] = std::log(values[i]);
    }
    return std::nullopt;
  };
  if (logX) {
    if (auto problem = logged(x, u"x", loggedX)) return *problem;
  }
  if (logY) {
    if (auto problem = logged(y, u"y", loggedY)) return *problem;
  }
  // first(n) trims the unlogged list to the paired length.
  const std::span<const double> fx = logX ? std::span<const double>(loggedX) : x.first(n);
  const std::span<const double> fy = logY ? std::span<const double>(loggedY) : y.first(n);

  CompensatedSum sumX;
  CompensatedSum sumY;
  for (std::size_t i = 0; i < n; ++i) {
    sumX.add(fx[i]);
    sumY.add(fy[i]);
  }
  const double count = static_cast<double>(n);
  const double meanX = sumX.total() / count;
  const double meanY = sumY.total() / count;
  CompensatedSum dx, dy, dxx, dyy, dxy;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = fx[i] - meanX;
    const double v = fy[i] - meanY;
    dx.add(u);
    dy.add(v);
    dxx.add(u * u);
    dyy.add(v * v);
    dxy.add(u * v);
  }
  // Centred sums with the same drift correction as in Summarize. Only sxx and syy are clamped at
  // 0, because sxy may be negative.
  const double sxx = std::max(0.0, dxx.total() - dx.total() * dx.total() / count);
  const double syy = std::max(0.0, dyy.total() - dy.total() * dy.total() / count);
  const double sxy = dxy.total() - dx.total() * dy.total() / count;
  // For the logarithmic and power models this tests the logged x, so all x equal is refused on
  // either scale.
  if (!(sxx > 0)) {
    return logX ? u"Every x is the same, so no " + modelName + u" curve fits !!!"
                : u"Every x is the same, so no line fits !!!";
  }
  Regression fit;
  // The slope is sxy / sxx on the (logged) values, and exp turns a logged intercept back into the
  // factor a of y = a·e^(bx) or y = a·x^b. For example, x 1, 2, 3 and y 2, 4, 6 give sxx 2, sxy 4,
  // b 2, a 0 and r 1.
  fit.b = sxy / sxx;
  const double intercept = meanY - fit.b * meanX;
  fit.a = logY ? std::exp(intercept) : intercept;
  // r is NaN when every y is the same. The clamp keeps rounding inside −1 … 1.
  fit.r = syy > 0 ? std::clamp(sxy / std::sqrt(sxx * syy), -1.0, 1.0) : kNaN;
  return fit;
}

// The logarithmic and power models need x > 0 and give NaN otherwise.
double PredictY(RegressionModel model, const Regression& fit, double x) {
  switch (model) {
    case RegressionModel::Linear:
      return fit.a + fit.b * x;
    case RegressionModel::Logarithmic:
      return x > 0 ? fit.a + fit.b * std::log(x) : kNaN;
    case RegressionModel::Exponential:
      return fit.a * std::exp(fit.b * x);
    case RegressionModel::Power:
      return x > 0 ? fit.a * std::pow(x, fit.b) : kNaN;
  }
  // Reached only for a model value outside the enum.
  return kNaN;
}

double PredictX(RegressionModel model, const Regression& fit, double y) {
  // A flat curve has no single x for a y.
  if (fit.b == 0) return kNaN;
  switch (model) {
    case RegressionModel::Linear:
      return (y - fit.a) / fit.b;
    case RegressionModel::Logarithmic:
      return std::exp((y - fit.a) / fit.b);
    case RegressionModel::Exponential:
      // log and pow need y / a > 0, so a y on the other side of zero from a gives NaN. For
      // example, the linear fit a 0, b 2 takes y 6 back to x 3.
      return y / fit.a > 0 ? std::log(y / fit.a) / fit.b : kNaN;
    case RegressionModel::Power:
      return y / fit.a > 0 ? std::pow(y / fit.a, 1 / fit.b) : kNaN;
  }
  return kNaN;
}

}  // namespace vertora
