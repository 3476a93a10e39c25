// Days between dates (DATE) and one- and two-variable statistics with four
// regressions (STATISTICS): the forms read and check the fields; calendar.h,
// day_count.h and statistics.h do the arithmetic.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "finance/amount_list.h"
#include "finance/day_count.h"
#include "finance/financial_forms.h"
#include "finance/statistics.h"
#include "forms/calendar.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using namespace rules;
constexpr auto Four = ResultFormat::FourDecimals;
constexpr auto Text = ResultFormat::Text;
// An empty prediction field reads as NaN, which ComputeStatistics takes to mean that prediction
// was not asked for.
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

// --- Dates ---------------------------------------------------------------------------

constexpr char16_t kFirstDate[] = u"First date";
// Each name is the template argument of its field's DateProblem, so a message names the field it
// came from.
constexpr char16_t kSecondDate[] = u"Second date";

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Assumes every unit is a digit; DateProblem calls it only after its shape test has proved that.
int DigitsValue(std::u16string_view digits) {
  int value = 0;
  for (char16_t c : digits) value = value * 10 + (c - u'0');
  return value;
}

// A text in the date's shape says why its day does not exist; any other
// text gets the field's own message.
template <const char16_t* What>
std::optional<std::u16string> DateProblem(std::u16string_view text) {
  if (ParseIsoDate(text)) return std::nullopt;
  // Exactly ten units, dashes at 4 and 7, digits elsewhere; such a text failed to parse only for
  // its range, and the checks below name which part, as for 2027-13-01, a year has 12 months.
  const bool shaped = text.size() == 10 && text[4] == u'-' && text[7] == u'-' &&
                      std::ranges::all_of(text.substr(0, 4), IsDigit) &&
                      std::ranges::all_of(text.substr(5, 2), IsDigit) &&
                      std::ranges::all_of(text.substr(8, 2), IsDigit);
  if (!shaped) return std::u16string();
  const std::u16string what(What);
  const int year = DigitsValue(text.substr(0, 4));
  const int month = DigitsValue(text.substr(5, 2));
  // Year and month are tested before DaysInMonth is called, so it sees only a four-digit year from
  // 1000 and a month from 1 to 12.
  if (year < 1000) return what + u" must be in the years 1000 to 9999 !!!";
  if (month < 1 || month > 12) {
    return what + u" " + std::u16string(text) + u" does not exist: a year has 12 months !!!";
  }
  return what + u" " + std::u16string(text) + u" does not exist: that month has " +
         CountText(static_cast<std::size_t>(DaysInMonth(year, month))) + u" days !!!";
}

const TextRule kFirstDateRule = {"date YYYY-MM-DD", DateProblem<kFirstDate>};
const TextRule kSecondDateRule = {"date YYYY-MM-DD", DateProblem<kSecondDate>};

// The minus is stripped only for the check; the parser below reads the original text, so -15
// becomes -15 days.
const TextRule kWholeDaysRule = {
    "signed whole number",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      if (!text.empty() && text.front() == u'-') text.remove_prefix(1);
      if (IsNaturalText(text)) return std::nullopt;
      return std::u16string();
    },
    [](std::u16string_view text) { return ParseNumber(text); },
};

// The basis choice's index: "actual" first, then "30/360".
constexpr double kActual = 0;

// The Input stores the rule's address, so the rule must outlive it; both rules are namespace
// constants defined above.
Input DateInput(int id, std::string_view name, const TextRule& rule, std::u16string_view what) {
  return {.id = id,
          .name = name,
          .rule = InputRule::Text,
          .message = std::u16string(what) + u" must be a date YYYY-MM-DD !!!",
          .textRule = &rule};
}

const Input kDate1 = DateInput(1641, "date1", kFirstDateRule, kFirstDate);
const Input kDate2 = DateInput(1642, "date2", kSecondDateRule, kSecondDate);
// Id 1643 is the same field the solve_days key writes its result to, as 1641 and 1642 are for the
// date-solving keys.
const Input kDays = {.id = 1643,
                     .name = "days",
                     .rule = InputRule::Text,
                     .message = u"Days must be a whole number, negative for an earlier date !!!",
                     .textRule = &kWholeDaysRule};
const Input kBasis = {.id = 1644,
                      .name = "basis",
                      .rule = InputRule::Choice,
                      .message = u"Day count basis must be actual or 30/360 !!!",
                      .choices = {u"actual", u"30/360"}};
// A weekday is a name: where there is no date, there is none to show.
const Result kWeekday1 = {1645, "weekday1", Text, nullptr, u""};
const Result kWeekday2 = {1646, "weekday2", Text, nullptr, u""};

// Each key reads two of date1, date2 and days, then the basis; it writes
// what it solves, then both weekdays.
enum { kGivenA, kGivenB, kKeyBasis };
enum { kSolvedDate, kWeekdayOne, kWeekdayTwo };

void WriteWeekdays(const CivilDate& first, const CivilDate& second, SectionOutput& out) {
  out.setText(kWeekdayOne, U16(WeekdayName(first)));
  out.setText(kWeekdayTwo, U16(WeekdayName(second)));
}

// Parsing cannot fail here, as the section's text rules have already accepted both dates. With
// 2027-01-31 and 2027-03-01, actual gives 29 days, 30/360 gives 30 × 2 + (1 − 30) = 31.
void SolveDays(const SectionInput& in, SectionOutput& out) {
  const CivilDate first = *ParseIsoDate(in.texts[kGivenA]);
  const CivilDate second = *ParseIsoDate(in.texts[kGivenB]);
  const long days = in.numbers[kKeyBasis] == kActual
                        ? DayNumber(second) - DayNumber(first)
                        : DaysBetween(DayCountBasis::Us30_360, first, second);
  out.set(kSolvedDate, static_cast<double>(days));
  WriteWeekdays(first, second, out);
}

// `from` moved by `days` calendar days, or why there is no such date.
std::variant<CivilDate, std::u16string> MovedDate(const SectionInput& in) {
  if (in.numbers[kKeyBasis] != kActual) {
    return std::u16string(
        u"A date plus days is counted in the actual basis only: 30/360 months are not the "
        u"calendar's !!!");
  }
  const CivilDate from = *ParseIsoDate(in.texts[kGivenA]);
  const double days = in.numbers[kGivenB];
  // Beyond this no date stays in the years 1000 to 9999.
  constexpr double kLongestSpan = 4e6;
  // Past 4e6 days, roughly 10,950 years, or on NaN, the cast to long is skipped and year 0 is
  // used, so the same out-of-range message follows.
  const CivilDate moved = std::abs(days) <= kLongestSpan
                              ? DateOfDayNumber(DayNumber(from) + static_cast<long>(days))
                              : CivilDate{0, 1, 1};
  if (!IsCalendarDate(moved)) {
    return std::u16string(u"The date falls outside the years 1000 to 9999 !!!");
  }
  return moved;
}

template <bool SolvesSecond>
void SolveDate(const SectionInput& in, SectionOutput& out) {
  // date2 = date1 + days; date1 = date2 - days.
  SectionInput reversed = in;
  std::array<double, 3> numbers{};
  // For date1 the inputs are date2 and days, so moving date2 by minus the days gives date1:
  // 2027-03-01 less 29 days is 2027-01-31.
  if (!SolvesSecond) {
    numbers = {in.numbers[kGivenA], -in.numbers[kGivenB], in.numbers[kKeyBasis]};
    reversed.numbers = numbers;
  }
  auto moved = MovedDate(reversed);
  if (auto* problem = std::get_if<std::u16string>(&moved)) {
    // No date, so no weekdays: the fields stay empty rather than show NaN.
    out.setText(kWeekdayOne, u"");
    out.setText(kWeekdayTwo, u"");
    return out.message(*problem);
  }
  const CivilDate given = *ParseIsoDate(in.texts[kGivenA]);
  const CivilDate solved = std::get<CivilDate>(moved);
  out.setText(kSolvedDate, U16(FormatIsoDate(solved)));
  // The first weekday is always date1's, so the order flips when date1 is the solved one.
  if (SolvesSecond) {
    WriteWeekdays(given, solved, out);
  } else {
    WriteWeekdays(solved, given, out);
  }
}

std::vector<Section> DateSections() {
  return {
      {.button = 41,
       .name = "solve_days",
       .inputs = {kDate1, kDate2, kBasis},
       .results = {{1643, "days", Text}, kWeekday1, kWeekday2},
       .compute = SolveDays},
      {.button = 42,
       .name = "solve_date2",
       .inputs = {kDate1, kDays, kBasis},
       .results = {{1642, "date2", Text}, kWeekday1, kWeekday2},
       .compute = SolveDate<true>},
      {.button = 43,
       .name = "solve_date1",
       .inputs = {kDate2, kDays, kBasis},
       .results = {{1641, "date1", Text}, kWeekday1, kWeekday2},
       .compute = SolveDate<false>},
  };
}

// --- Statistics ----------------------------------------------------------------------------

const TextRule kDataListRule = {
    "figures, or x,y pairs, separated by new lines, ; or spaces",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      // The rule only checks; nothing parsed is kept, so ComputeStatistics parses the text again
      // and takes the DataSet unchecked.
      auto parsed = ParseDataList(text);
      if (auto* error = std::get_if<DataListError>(&parsed)) return std::move(error->message);
      return std::nullopt;
    },
};

// Input indexes, in the order of the section's inputs.
enum { kData, kModel, kXNew, kYNew };
// This order must match the section's results list: each variable's five figures are contiguous
// because WriteSummary writes first to first + 4.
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
  // Rounds half up to four decimals from the exact decimal value, so a sum of 1.23455 shows
  // 1.2346; the nearest double goes along with the text.
  const auto exactly = [&](std::size_t result, const ExactNumber& value) {
    out.setRounded(result, RoundedHalfUpText(value, DecimalsOf(Four)), NearestDouble(value), true);
  };
  exactly(first, summary.exactSum / summary.n);
  // The two deviations come as doubles and take the result's ordinary four-decimal format.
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
  // n counts x values; for pairs it is the number of pairs.
  out.set(kN, static_cast<double>(data.x.size()));
  WriteSummary(Summarize(data.x), kMeanX, out);
  // Single figures stop after the x summary: no y figures, fit or predictions are written, and a
  // prediction asked for only adds a note.
  if (!data.paired()) {
    if (!std::isnan(xNew) || !std::isnan(yNew)) {
      out.message(u"Predictions need x,y pairs: the data are single figures.", kNoteCaption);
    }
    return;
  }
  WriteSummary(Summarize(data.y), kMeanY, out);

  // The choice index maps to the model because the choices are built from
  // kRegressionModelKeywords, whose order must follow RegressionModel.
  const auto model = static_cast<RegressionModel>(static_cast<int>(in.numbers[kModel]));
  const auto fitted = Fit(model, data.x, data.y);
  // A failed fit ends with its message; both summaries stay written, the regression fields do not.
  if (auto* problem = std::get_if<std::u16string>(&fitted)) return out.message(*problem);
  const Regression& fit = std::get<Regression>(fitted);
  out.set(kA, fit.a);
  out.set(kB, fit.b);
  out.set(kR, fit.r);
  out.set(kR2, fit.r * fit.r);
  // a and b are still written when r is NaN; r and r2, which is NaN squared, show NaN with the
  // note.
  if (std::isnan(fit.r)) {
    out.message(u"Every y is the same: the fit is exact, and r is not defined.", kNoteCaption);
  }
  // A prediction is skipped when not asked for and written when finite; otherwise a note names the
  // missing coordinate and the given value to four decimals, as for a NaN or infinite predictor
  // value.
  const auto predict = [&](double given,
                           double (*predictor)(RegressionModel, const Regression&, double),
                           std::size_t result, std::u16string_view what) {
    if (std::isnan(given)) return;
    const double value = predictor(model, fit, given);
    if (std::isfinite(value)) return out.set(result, value);
    out.message(u"The fitted curve has no " + std::u16string(what) + u" for " +
                    FormatResult(Four, given) + u".",
                kNoteCaption);
  };
  predict(xNew, PredictY, kYPredicted, u"y");
  predict(yNew, PredictX, kXPredicted, u"x");
}

Section StatisticsSection() {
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
                  {1666, "mean_x", Four},
                  {1667, "sd_x", Four},
                  {1668, "sigma_x", Four},
                  {1669, "sum_x", Four},
                  {1670, "sum_x2", Four},
                  {1671, "mean_y", Four},
                  {1672, "sd_y", Four},
                  {1673, "sigma_y", Four},
                  {1674, "sum_y", Four},
                  {1675, "sum_y2", Four},
                  {1676, "a", Four},
                  {1677, "b", Four},
                  {1678, "r", Four},
                  {1679, "r2", Four},
                  {1680, "y_predicted", Four},
                  {1681, "x_predicted", Four}},
      .compute = ComputeStatistics,
  };
}

// Built on first use and kept static, so the span DateStatisticsForms returns stays valid for both
// forms.
const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"DATE", 378, DateSections()},
      {"STATISTICS", 379, {StatisticsSection()}},
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> DateStatisticsForms() {
  return Forms();
}

}  // namespace vertora
