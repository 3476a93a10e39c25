// One- and two-variable statistics and the four regressions of the
// statistics worksheet, and the list of figures or x,y pairs it reads.
//
// Sums are compensated (Neumaier) and spreads are taken about the mean in a
// second pass, so data offset by 1e9 has the same deviation as the data. The
// sum and the sum of squares are also taken exactly, on the decimals the
// figures were typed as, for the figures shown.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "finance/exact_decimal.h"

namespace vertora {

// --- The data list ------------------------------------------------------------------------
// Entries are separated as in the cash flow lists (new lines, ";", spaces,
// tabs). An entry is one figure, or a pair "x,y" (blanks around the comma
// allowed); a list holds one kind only. A two-column spreadsheet selection
// pasted in (one "x<tab>y" a line, more than one line, no commas or
// semicolons) is read as pairs too. Figures follow the cash flow lists' signed-real rule.

struct DataSet {
  std::vector<double> x;
  std::vector<double> y;  // empty for one variable
  bool paired() const { return !y.empty(); }
};

struct DataListError {
  std::u16string message;
};

inline constexpr std::size_t kMaxDataEntries = 100000;

// The figures or pairs in order, or the first problem in reading order: an
// entry that is not a figure or a pair (named by its 1-based position and
// quoted), a figure among pairs or the reverse, more than `maxEntries`, an
// empty list.
std::variant<DataSet, DataListError> ParseDataList(std::u16string_view text,
                                                   std::size_t maxEntries = kMaxDataEntries);

// --- Sums and spreads -------------------------------------------------------------------------

// Neumaier's compensated sum: exact to about one rounding of the total.
class CompensatedSum {
 public:
  void add(double value);
  double total() const { return sum_ + compensation_; }

 private:
  double sum_ = 0;
  double compensation_ = 0;
};

struct Summary {
  std::size_t n = 0;
  double mean = 0;
  double sampleSd = 0;      // NaN for fewer than two figures
  double populationSd = 0;  // sigma
  double sum = 0;
  double sumOfSquares = 0;
  // Exactly, over each figure's shortest decimal (the decimal typed).
  ExactNumber exactSum = 0;
  ExactNumber exactSumOfSquares = 0;
};

Summary Summarize(std::span<const double> values);

// --- Regression ------------------------------------------------------------------------------

enum class RegressionModel {
  Linear,       // "lin": y = a + b x
  Logarithmic,  // "ln": y = a + b ln x
  Exponential,  // "exp": y = a e^(b x)
  Power,        // "pwr": y = a x^b
};

// The keyword that names each model in the form, in RegressionModel order.
inline constexpr std::array<std::u16string_view, 4> kRegressionModelKeywords = {u"lin", u"ln",
                                                                                u"exp", u"pwr"};

struct Regression {
  double a = 0;
  double b = 0;
  double r =
      0;  // of the straight line fitted, after the model's logarithms; NaN when y is constant
};

// The least-squares fit of the model, straight on the model's logarithms of
// x and y; or why there is none (fewer than two pairs, an x or y that the
// model's logarithm cannot take, named by its entry, all x equal).
std::variant<Regression, std::u16string> Fit(RegressionModel model, std::span<const double> x,
                                             std::span<const double> y);

// The model's y at x and its x at y; NaN where the model has none.
double PredictY(RegressionModel model, const Regression& fit, double x);
double PredictX(RegressionModel model, const Regression& fit, double y);

}  // namespace vertora
