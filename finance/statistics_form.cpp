// The statistics worksheet (STATISTICS): one- and two-variable statistics with
// four regressions; statistics.h does the arithmetic.
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "finance/amount_list.h"
#include "finance/financial_forms.h"
#include "finance/statistics.h"
#include "finance/worksheet_charts/worksheet_charts.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;
// An empty x_new or y_new input arrives as this NaN, which is how ComputeStatistics tells a
// prediction that was not asked for.
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

// Checks the data field by parsing it outright, so its error names the first bad entry.
// ComputeStatistics takes std::get<DataSet> without testing the variant, so it counts on this rule
// having rejected every list that fails to parse.
const TextRule kDataListRule = {
    "figures, or x,y pairs, separated by new lines, ; or spaces",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      auto parsed = ParseDataList(text);
      // The message is moved out of the local parse result, which is dropped when the lambda
      // returns.
      if (auto* error = std::get_if<DataListError>(&parsed)) return std::move(error->message);
      return std::nullopt;
    },
};

// These are the positions of the inputs in StatisticsSection, so in.texts[kData] and
// in.numbers[kModel], in.numbers[kXNew] and in.numbers[kYNew] read those inputs.
enum { kData, kModel, kXNew, kYNew };
// These follow the order of the results in StatisticsSection. WriteSummary counts on each
// variable's five results sitting together as mean, sd, sigma, sum and sum of squares, so kMeanX +
// 4 is kSumX2 and kMeanY + 4 is kSumY2.
enum StatisticsResult {
  kN,
  kMeanX,
  kSdX,
  kSigmaX,
  kSumX,
  kSumX2,
  kMeanY,
  kSdY,
  kSigmaY,
  kSumY,
  kSumY2,
  kA,
  kB,
  kR,
  kR2,
  kYPredicted,
  kXPredicted
};

// Writes the summary of one variable from `first` on: mean, sd, sigma, sum, sum of squares.
// The mean and the sums are shown from the exact sums of the decimals typed.
void WriteSummary(const Summary& summary, std::size_t first, SectionOutput& out) {
  // Shows an exact value rounded half up to Figure4's decimals as text, with its nearest double as
  // the number behind it.
  const auto exactly = [&](std::size_t result, const ExactNumber& value) {
    out.setRounded(result, RoundedHalfUpText(value, DecimalsOf(Figure4)), NearestDouble(value),
                   true);
  };
  // The mean is the exact sum over n, so for typed figures 0.1 and 0.2 it is exactly 0.15. n is
  // never zero, because ParseDataList rejects an empty list.
  exactly(first, summary.exactSum / summary.n);
  // The spreads are the double, two-pass ones. sampleSd is NaN for a single figure.
  out.set(first + 1, summary.sampleSd);
  out.set(first + 2, summary.populationSd);
  exactly(first + 3, summary.exactSum);
  exactly(first + 4, summary.exactSumOfSquares);
}

void ComputeStatistics(const SectionInput& in, SectionOutput& out) {
  const DataSet data = std::get<DataSet>(ParseDataList(in.texts[kData]));
  const double xNew = in.numbers[kXNew];
  const double yNew = in.numbers[kYNew];
  // A prediction not asked for stays empty.
  if (std::isnan(xNew)) out.setText(kYPredicted, u"");
  if (std::isnan(yNew)) out.setText(kXPredicted, u"");
  // This is the count of x figures, which for a paired list is also the number of pairs.
  out.set(kN, static_cast<double>(data.x.size()));
  WriteSummary(Summarize(data.x), kMeanX, out);
  // With single figures only the x summary is written. The y, fit and prediction results stay
  // unset, and a given x or y brings a note rather than an error.
  if (!data.paired()) {
    if (!std::isnan(xNew) || !std::isnan(yNew)) {
      out.message(u"Predictions need x,y pairs: the data are single figures.", kNoteCaption);
    }
    return;
  }
  WriteSummary(Summarize(data.y), kMeanY, out);

  // The chosen keyword is read as a number and cast to the model, which relies on
  // kRegressionModelKeywords being in RegressionModel order.
  const auto model = static_cast<RegressionModel>(static_cast<int>(in.numbers[kModel]));
  const auto fitted = Fit(model, data.x, data.y);
  // A failed fit ends here with its reason, leaving a, b, r, r² and the predictions unset. Both
  // summaries have already been written.
  if (auto* problem = std::get_if<std::u16string>(&fitted)) return out.message(*problem);
  const Regression& fit = std::get<Regression>(fitted);
  out.set(kA, fit.a);
  out.set(kB, fit.b);
  out.set(kR, fit.r);
  // With every y equal, r and so r² are NaN, and the note below explains why.
  out.set(kR2, fit.r * fit.r);
  if (std::isnan(fit.r)) {
    out.message(u"Every y is the same: the fit is exact, and r is not defined.", kNoteCaption);
  }
  // Writes a finite prediction or else notes the given value. For example, x = −2 under ln has no
  // y, since ln(−2) is NaN.
  const auto predict = [&](double given,
                           double (*predictor)(RegressionModel, const Regression&, double),
                           std::size_t result, std::u16string_view what) {
    if (std::isnan(given)) return;
    const double value = predictor(model, fit, given);
    if (std::isfinite(value)) return out.set(result, value);
    out.message(u"The fitted curve has no " + std::u16string(what) + u" for " +
                    FormatResult(Figure4, given) + u".",
                kNoteCaption);
  };
  predict(xNew, PredictY, kYPredicted, u"y");
  predict(yNew, PredictX, kXPredicted, u"x");
}

Section StatisticsSection() {
  // The inputs and results are listed in the order of the two enums above. Their whenEmpty NaN is
  // what makes x_new and y_new optional.
  return {
      .inputs = {{.id = 1661,
                  .name = "data",
                  .rule = InputRule::Text,
                  .message = u"Data must be figures, or x,y pairs !!!",
                  .textRule = &kDataListRule},
                 {.id = 1662,
                  .name = "model",
                  .rule = InputRule::Choice,
                  .message = u"Regression model must be lin, ln, exp or pwr !!!",
                  .choices = {kRegressionModelKeywords.begin(), kRegressionModelKeywords.end()}},
                 {.id = 1663,
                  .name = "x_new",
                  .rule = S,
                  .message = u"x for a predicted y must be a real number !!!",
                  .whenEmpty = kNotGiven},
                 {.id = 1664,
                  .name = "y_new",
                  .rule = S,
                  .message = u"y for a predicted x must be a real number !!!",
                  .whenEmpty = kNotGiven}},
      .results = {{1665, "n", Text},
                  {1666, "mean_x", Figure4},
                  {1667, "sd_x", Figure4},
                  {1668, "sigma_x", Figure4},
                  {1669, "sum_x", Figure4},
                  {1670, "sum_x2", Figure4},
                  {1671, "mean_y", Figure4},
                  {1672, "sd_y", Figure4},
                  {1673, "sigma_y", Figure4},
                  {1674, "sum_y", Figure4},
                  {1675, "sum_y2", Figure4},
                  {1676, "a", Figure4},
                  {1677, "b", Figure4},
                  {1678, "r", Figure4},
                  {1679, "r2", Figure4},
                  {1680, "y_predicted", Figure4},
                  {1681, "x_predicted", Figure4}},
      .compute = ComputeStatistics,
  };
}

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"STATISTICS", "9. Statistics and regression", 379, {StatisticsSection()}}};
  return forms;
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so the returned span
// stays valid.
std::span<const FormSpec> StatisticsForms() {
  static const std::vector<FormSpec> forms = WithChartKeys(Forms());
  return forms;
}

}  // namespace vertora
