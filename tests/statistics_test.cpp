// The statistics worksheet's arithmetic and its data list: sums and spreads
// against an exact two-pass reference on data far from zero, the four
// regressions recovering the curves data were drawn from, and the list as
// people type and paste it.
#include "finance/statistics.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cmath>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "forms/utf.h"

namespace vertora {
namespace {

using Exact = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<60>,
                                            boost::multiprecision::et_off>;

// Mean, sum of squared deviations and sum of squares, in exact decimal arithmetic.
struct ExactSummary {
  Exact mean;
  Exact squaredDeviations;
  Exact sumOfSquares;
};

// ExactTwoPass sums the values and their squares in 60-digit decimals, divides to get the mean,
// then takes each deviation from that exact mean in a second pass. At offsets like 1e12 this
// avoids subtracting two huge, nearly equal sums. It divides by the count, so it needs at least
// one value.
ExactSummary ExactTwoPass(const std::vector<double>& values) {
  ExactSummary exact;
  for (double v : values) {
    // mean holds the running sum until the division below turns it into the mean.
    exact.mean += Exact(v);
    exact.sumOfSquares += Exact(v) * Exact(v);
  }
  exact.mean /= static_cast<int>(values.size());
  for (double v : values)
    exact.squaredDeviations += (Exact(v) - exact.mean) * (Exact(v) - exact.mean);
  return exact;
}

// The tolerance scales with the reference's size, so a zero reference needs an exact match. For a
// reference of 1e9 at 1e-15, the allowed error is 1e-6.
void ExpectRelative(double value, const Exact& exact, double tolerance, const char* what) {
  const double reference = exact.convert_to<double>();
  EXPECT_LE(std::abs(value - reference), tolerance * std::abs(reference))
      << what << ": " << value << " against " << reference;
}

TEST(Statistics, SpreadsFarFromZeroMatchAnExactTwoPass) {
  std::mt19937 random(1216);
  // At offset 1e12 with spread 3, the sum of squares is near 5e27 while the squared deviations are
  // near 4.5e4. A double cannot recover the spread from the sum of squares and the mean there, so
  // only a result that keeps the deviations exact passes.
  for (double offset : {0.0, 1e9, -1e9, 1e12}) {
    std::normal_distribution<double> noise(0, 3);
    std::vector<double> values(5000);
    // Rounding the noise to four decimals makes each value a typed figure, which is then shifted
    // by the offset.
    for (double& v : values) v = offset + std::round(noise(random) * 1e4) / 1e4;
    SCOPED_TRACE(offset);
    const Summary summary = Summarize(values);
    const ExactSummary exact = ExactTwoPass(values);
    const auto n = static_cast<int>(values.size());
    ExpectRelative(summary.mean, exact.mean, 1e-15, "mean");
    // The sample sd divides the deviations by n − 1 and sigma divides them by n.
    ExpectRelative(summary.sampleSd, sqrt(exact.squaredDeviations / (n - 1)), 1e-12, "sd");
    ExpectRelative(summary.populationSd, sqrt(exact.squaredDeviations / n), 1e-12, "sigma");
    ExpectRelative(summary.sumOfSquares, exact.sumOfSquares, 1e-15, "sum of squares");
  }
}

// The sum, the sum of squares and the mean of decimal data, each shown at four decimals,
// are the exact decimal's: seeded lists of figures of zero, either sign, up to four
// decimals and up to 13 whole digits (1e12 + a few cents, where a double's sum drifts).
TEST(Statistics, SumsOfDecimalsAreExact) {
  using Wide = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<100>,
                                             boost::multiprecision::et_off>;
  // Rounds the magnitude half up to four decimals, then adds a sign unless the result is zero, so
  // no "-0.0000" appears. For example, -2.00005 gives floor(20000.5 + 0.5) = 20001, shown as
  // "-2.0001".
  const auto round = [](const Wide& value) {
    const Wide rounded = floor(abs(value) * 10000 + Wide(0.5)) / 10000;
    std::string text = rounded.str(4, std::ios_base::fixed);
    if (value < 0 && rounded != 0) text.insert(0, 1, '-');
    return text;
  };
  std::mt19937 random(1000000000);
  for (int trial = 0; trial < 300; ++trial) {
    // Lists run from 1 to 40 figures.
    const int n = 1 + static_cast<int>(random() % 40);
    const bool far = random() % 2 == 0;
    std::string list;
    Wide sum = 0;
    Wide squares = 0;
    for (int i = 0; i < n; ++i) {
      // One figure in ten is "0". Otherwise up to five digits, lifted to 13 whole digits when far;
      // a "0" can still gain decimals and a sign below.
      std::string text = random() % 10 == 0
                             ? "0"
                             : std::to_string(random() % 100000 + (far ? 1000000000000ULL : 0));
      // Up to 15 significant digits, all a double keeps of a decimal typed.
      const int places = static_cast<int>(random() % (far ? 3 : 5));
      if (places > 0) text += '.';
      for (int d = 0; d < places; ++d) text += static_cast<char>('0' + random() % 10);
      if (random() % 3 == 0) text.insert(0, 1, '-');
      list += text + ";";
      // The reference parses the same text, so it holds the typed decimal and not the double
      // nearest to it.
      sum += Wide(text);
      squares += Wide(text) * Wide(text);
    }
    SCOPED_TRACE(list);
    // std::get throws if the list fails to parse, so every generated list must be read as single
    // figures.
    const auto data = ParseDataList(U16(list));
    const Summary summary = Summarize(std::get<DataSet>(data).x);
    EXPECT_EQ(RoundedHalfUpText(summary.exactSum, 4), round(sum));
    EXPECT_EQ(RoundedHalfUpText(summary.exactSumOfSquares, 4), round(squares));
    // The mean is checked as the exact sum divided by n, rounded once.
    EXPECT_EQ(RoundedHalfUpText(summary.exactSum / n, 4), round(sum / n));
  }
}

// Far from zero the mean is the exact sum's, rounded once.
TEST(Statistics, MeanFarFromZeroKeepsItsLastDigits) {
  // The exact mean is 1e12 + 0.07/3 = 1000000000000.02333…, which shows as .0233.
  const Summary summary =
      Summarize(std::vector<double>{1000000000000.01, 1000000000000.02, 1000000000000.04});
  // Near 1e12 a double's spacing is 2^-13, about 1.2e-4, so 2e-4 allows about one step either way.
  EXPECT_NEAR(summary.mean, 1000000000000.0233, 2e-4);
  EXPECT_EQ(RoundedHalfUpText(summary.exactSum / 3, 4), "1000000000000.0233");
}

// Figures of every length, the 17-digit ones a calculation leaves, figures far
// outside the usual scales, and a list whose squares pass 2^128 at one scale:
// the sums are those of each figure's shortest decimal, exactly.
TEST(Statistics, SumsOfAnyFiguresAreThoseOfTheirShortestDecimals) {
  std::mt19937_64 random(17);
  // Draws count figures of magnitude 10^U(low, high), each with a random sign.
  const auto spread = [&](double low, double high, int count) {
    std::uniform_real_distribution<double> magnitude(low, high);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
      const double value = std::pow(10.0, magnitude(random)) * (random() % 2 == 0 ? 1 : -1);
      // Every fifth figure keeps only a few digits, so that the scale changes.
      values.push_back(i % 5 == 0 ? std::round(value * 1e3) / 1e3 : value);
    }
    return values;
  };
  const struct Case {
    const char* name;
    std::vector<double> values;
  } cases[] = {
      {"computed, near one", spread(-1, 1, 2000)},
      {"computed, from 1e-40 to 1e40", spread(-40, 40, 2000)},
      {"a third of a cent and its neighbours", {0.0033333333333333335, 0.003, 1e-3, 0.1 + 0.2}},
      {"beyond the scales", {1e300, -1e-300, 5e-324, 1.2345678901234567e25, 0.5}},
      {"squares past 2^128", std::vector<double>(100000, -7.3031859454455255)},
      {"ones and a long tail", {1, 1, 1, 1.0000000000000002, 1, 2.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExactNumber sum = 0;
    ExactNumber squares = 0;
    for (double value : c.values) {
      // The reference adds each figure's shortest decimal without rounding, and the summary's sums
      // must equal it exactly, with no tolerance.
      const ExactNumber exact = ExactOfShortestDecimal(value);
      sum += exact;
      squares += exact * exact;
    }
    const Summary summary = Summarize(c.values);
    EXPECT_EQ(summary.exactSum, sum);
    EXPECT_EQ(summary.exactSumOfSquares, squares);
  }
}

TEST(Statistics, OneFigureHasNoSampleSpread) {
  // With one figure, the sample spread divides by n − 1 = 0, so it is NaN, while the population
  // spread is 0.
  const Summary summary = Summarize(std::vector<double>{7});
  EXPECT_EQ(summary.mean, 7);
  EXPECT_EQ(summary.populationSd, 0);
  EXPECT_TRUE(std::isnan(summary.sampleSd));
}

TEST(Statistics, EachModelRecoversItsCurve) {
  struct Case {
    RegressionModel model;
    double a;
    double b;
    // A plain function pointer, which the capture-free lambdas below convert to.
    double (*curve)(double a, double b, double x);
  };
  const Case cases[] = {
      {RegressionModel::Linear, 1e9, -2.5, [](double a, double b, double x) { return a + b * x; }},
      {RegressionModel::Logarithmic, 3, 4,
       [](double a, double b, double x) { return a + b * std::log(x); }},
      {RegressionModel::Exponential, 2, 0.03,
       [](double a, double b, double x) { return a * std::exp(b * x); }},
      {RegressionModel::Power, 0.5, 1.7,
       [](double a, double b, double x) { return a * std::pow(x, b); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.model));
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 1; i <= 50; ++i) {
      // x runs from 1e6 + 0.5 to 1e6 + 25 in steps of 0.5.
      x.push_back(1e6 + i * 0.5);  // far from zero, close together
      y.push_back(c.curve(c.a, c.b, x.back()));
    }
    // exp(0.03 · 1e6) overflows a double, so the exponential case moves x to 0.5…25 and recomputes
    // y.
    if (c.model == RegressionModel::Exponential) {
      for (double& v : x) v -= 1e6;  // e^(0.03 x) stays finite
      for (std::size_t i = 0; i < x.size(); ++i) y[i] = c.curve(c.a, c.b, x[i]);
    }
    const auto fitted = Fit(c.model, x, y);
    ASSERT_TRUE(std::holds_alternative<Regression>(fitted));
    const Regression& fit = std::get<Regression>(fitted);
    EXPECT_NEAR(fit.a, c.a, 1e-6 * std::abs(c.a));
    EXPECT_NEAR(fit.b, c.b, 1e-6 * std::abs(c.b));
    // Data drawn exactly from a curve correlate perfectly, so r is the sign of b; the linear case
    // with b = −2.5 expects −1.
    EXPECT_NEAR(fit.r, c.b > 0 ? 1 : -1, 1e-9);
    // The fit is run both ways at the eighth point: x gives y back, and y gives x back.
    EXPECT_NEAR(PredictY(c.model, fit, x[7]), y[7], 1e-7 * std::abs(y[7]));
    EXPECT_NEAR(PredictX(c.model, fit, y[7]), x[7], 1e-6 * std::abs(x[7]));
  }
}

TEST(Statistics, FitRefusesWhatItCannotFit) {
  struct Case {
    RegressionModel model;
    std::vector<double> x;
    std::vector<double> y;
    std::string message;
  };
  // The messages number entries from 1, so entry 3 is index 2.
  const std::vector<Case> cases = {
      {RegressionModel::Linear, {1}, {2}, "A regression needs at least 2 x,y pairs !!!"},
      {RegressionModel::Linear, {3, 3, 3}, {1, 2, 3}, "Every x is the same, so no line fits !!!"},
      {RegressionModel::Power,
       {1, 2, -3},
       {1, 2, 3},
       "Data entry 3 has x = -3, but the pwr model needs every x above zero !!!"},
      {RegressionModel::Exponential,
       {1, 2, 3},
       {1, 0.25, 0},
       "Data entry 3 has y = 0, but the exp model needs every y above zero !!!"},
  };
  for (const Case& c : cases) {
    const auto fitted = Fit(c.model, c.x, c.y);
    ASSERT_TRUE(std::holds_alternative<std::u16string>(fitted)) << c.message;
    EXPECT_EQ(Utf16ToUtf8(std::get<std::u16string>(fitted)), c.message);
  }
  // A level line fits exactly; r is not defined.
  const auto level =
      Fit(RegressionModel::Linear, std::vector<double>{1, 2, 3}, std::vector<double>{5, 5, 5});
  ASSERT_TRUE(std::holds_alternative<Regression>(level));
  EXPECT_EQ(std::get<Regression>(level).b, 0);
  EXPECT_TRUE(std::isnan(std::get<Regression>(level).r));
}

TEST(DataList, ReadsFiguresPairsAndPastedColumns) {
  struct Case {
    std::u16string text;
    std::vector<double> x;
    std::vector<double> y;
  };
  // Spaces, tabs, semicolons and line breaks separate entries, and a comma joins an x to its y,
  // with spaces around it allowed. Empty entries are skipped. Lines of exactly two tab cells read
  // as pairs, while a single row of more cells reads as single figures.
  const std::vector<Case> cases = {
      {u"2 4 4;4\n5\r\n5\t7 9", {2, 4, 4, 4, 5, 5, 7, 9}, {}},
      {u"1,2; 2,4\n3,6", {1, 2, 3}, {2, 4, 6}},
      {u"1, 2  2 ,4 ;3 , 6", {1, 2, 3}, {2, 4, 6}},
      {u"-1.5,-2\n;;\n0,0.5", {-1.5, 0}, {-2, 0.5}},
      {u"1\t2\r\n3\t4\r\n\r\n", {1, 3}, {2, 4}},  // a two-column selection
      {u" 1 \t 2 \n3\t4", {1, 3}, {2, 4}},        // padded cells
      {u"1\t2\t3\t4", {1, 2, 3, 4}, {}},          // one pasted row: single figures
      {u"5", {5}, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseDataList(c.text);
    ASSERT_TRUE(std::holds_alternative<DataSet>(parsed))
        << Utf16ToUtf8(c.text) << ": " << Utf16ToUtf8(std::get<DataListError>(parsed).message);
    EXPECT_EQ(std::get<DataSet>(parsed).x, c.x) << Utf16ToUtf8(c.text);
    EXPECT_EQ(std::get<DataSet>(parsed).y, c.y) << Utf16ToUtf8(c.text);
  }
}

TEST(DataList, NamesTheFirstBadEntry) {
  struct Case {
    std::u16string text;
    std::string message;
  };
  // Each message names the first failing entry by number and text, with spaces around a comma
  // dropped ("1,2 ,3"). An exponent such as "1e5" is refused. Long text is cut to 24 characters
  // and an ellipsis.
  const std::vector<Case> cases = {
      {u"", "The data list is empty"},
      {u" ;\n ", "The data list is empty"},
      {u"1 2 x3", "Data entry 3 (\"x3\") is not a number"},
      {u"1 - 3", "Data entry 2 (\"-\") is not a number"},
      {u"1e5", "Data entry 1 (\"1e5\") is not a number"},
      {u"1,2 3,", "Data entry 2 (\"3,\") has a y that is not a number"},
      {u"1,2 ,3", "Data entry 1 (\"1,2,3\") has more than one comma: write one x,y pair"},
      {u"1 2,3",
       "Data entry 2 (\"2,3\") is an x,y pair, but the entries before it are single "
       "figures"},
      {u"1\t2\n3\n4\t5", "Data entry 2 (\"3\") is not an x and a y in two columns"},
      {u"1\t2\n3\t4\t5", "Data entry 2 (\"3\t4\t5\") is not an x and a y in two columns"},
      {u"x\ty\n1\t2", "Data entry 1 (\"x\ty\") has an x that is not a number"},
      {std::u16string(400, u'9'), "Data entry 1 (\"999999999999999999999999\u2026\") is too large"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseDataList(c.text);
    ASSERT_TRUE(std::holds_alternative<DataListError>(parsed)) << c.message;
    EXPECT_EQ(Utf16ToUtf8(std::get<DataListError>(parsed).message), c.message);
  }
}

TEST(DataList, StopsAtTheLimit) {
  std::u16string text;
  // The trailing newline adds no entry, so this makes exactly 11 entries: a limit of 11 passes and
  // 10 fails.
  for (int i = 0; i < 11; ++i) text += u"1,2\n";
  EXPECT_TRUE(std::holds_alternative<DataSet>(ParseDataList(text, 11)));
  const auto over = ParseDataList(text, 10);
  ASSERT_TRUE(std::holds_alternative<DataListError>(over));
  EXPECT_EQ(Utf16ToUtf8(std::get<DataListError>(over).message), "More than 10 data entries");
}

}  // namespace
}  // namespace vertora
