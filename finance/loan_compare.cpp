/*
 * Compares loans by running the loan planner headlessly once for each scenario with the OK button
 * pressed, and reading back the result texts it shows. CompareLoans builds the columns from
 * kComparedResults, labelled as the planner labels them. It then adds, for each scenario, its
 * inputs (from ScenarioInputs), a row of results, the planner's messages gathered into the table's
 * note, and the schedule if one was made. Columns that no row fills are then dropped. Last,
 * BalanceLine turns each kept schedule into one chart line.
 */
#include "finance/loan_compare.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "finance/financial_forms.h"
#include "forms/calendar.h"
#include "forms/field_keys.h"
#include "forms/headless_run.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// The planner's results compared, in the table's order.
struct ComparedResult {
  // A result name of the planner; resultNamed is dereferenced without a check, so each name here
  // must name one of its results.
  std::string_view name;
  ScheduleColumn::Kind kind;
};
constexpr ComparedResult kComparedResults[] = {
    {"payment", ScheduleColumn::Kind::Money},
    {"last_payment", ScheduleColumn::Kind::Money},
    {"count", ScheduleColumn::Kind::Count},
    {"payoff_date", ScheduleColumn::Kind::Date},
    {"total_interest", ScheduleColumn::Kind::Money},
    {"interest_saved", ScheduleColumn::Kind::Money},
};

// A linear search over the id/text pairs; an id that is absent reads as empty text. The view
// points into `texts` and lasts only as long as it does.
std::u16string_view TextOf(const std::vector<std::pair<int, std::u16string>>& texts, int id) {
  for (const auto& [textId, text] : texts) {
    if (textId == id) return text;
  }
  return {};
}

// The whole text must parse and be finite: "1234.56" gives 1234.56, while "1,234.56" stops at the
// comma and gives nothing.
std::optional<double> Figure(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The balance after each payment of the planner's schedule, against the
// payment's number or, when `dated`, its date's day number.
ChartLine BalanceLine(const std::string& name, const Schedule& planned, bool dated) {
  ChartLine line{name, {}};
  // A negative column index, such as the date column -1 of an undated schedule, turns into a huge
  // size_t here, so the size checks below skip it.
  const auto column = [](int index) { return static_cast<std::size_t>(index); };
  for (std::size_t i = 0; i < planned.rows.size(); ++i) {
    const std::vector<std::string>& row = planned.rows[i];
    if (column(planned.chart.balance) >= row.size()) continue;
    // The x value is the payment's 1-based number unless the line is dated.
    double x = static_cast<double>(i + 1);
    if (dated) {
      if (column(planned.chart.date) >= row.size()) continue;
      const std::optional<CivilDate> date = ParseIsoDate(row[column(planned.chart.date)]);
      if (!date) continue;
      x = static_cast<double>(DayNumber(*date));
    }
    // A balance cell that does not parse leaves no point, so a line can have fewer points than its
    // schedule has rows.
    if (const std::optional<double> balance = Figure(row[column(planned.chart.balance)])) {
      line.points.push_back({x, *balance});
    }
  }
  return line;
}

}  // namespace

// LoanPlannerForms holds one form, so front() is the planner.
const FormSpec& LoanPlannerForm() {
  return LoanPlannerForms().front();
}

std::string ScenarioInputs(const LoanScenario& scenario) {
  const FormSpec& planner = LoanPlannerForm();
  // Whether extras apply depends only on whether the extra text is non-empty; inputNamed is
  // dereferenced unchecked.
  const bool extras = !TextOf(scenario.fields, planner.inputNamed("extra")->id).empty();
  std::string inputs;
  for (const Input* input : DistinctInputs(planner)) {
    std::string text = Utf16ToUtf8(TextOf(scenario.fields, input->id));
    // What extras bring says nothing without them.
    if (text.empty() || (input->name == "extra_effect" && !extras)) continue;
    // A list's lines, on one line.
    for (std::size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos;) {
      const std::size_t end = text.find_first_not_of("\r\n", at);
      text.replace(at, end == std::string::npos ? std::string::npos : end - at, "; ");
      at += 2;
    }
    // Named as the planner's window names them: "Loan amount: 200000".
    std::string label = FieldLabel(planner, input->id);
    if (label.empty()) label = input->name;
    if (!inputs.empty()) inputs += ", ";
    inputs.append(label).append(": ").append(text);
  }
  return inputs;
}

Schedule CompareLoans(std::span<const LoanScenario> scenarios) {
  const FormSpec& planner = LoanPlannerForm();
  Schedule table;
  table.title = "Loans compared";
  // Column 0 holds the scenario names; the pruning loop below stops before it, so this column
  // always stays.
  table.columns.push_back({"scenario", "Scenario", ScheduleColumn::Kind::Text});
  for (const ComparedResult& compared : kComparedResults) {
    const Result* result = planner.resultNamed(compared.name);
    const std::string label = FieldLabel(planner, result->id);
    table.columns.push_back({std::string(compared.name),
                             label.empty() ? std::string(compared.name) : label, compared.kind});
  }

  // Points to names in `scenarios`, which outlives this vector inside the call.
  std::vector<std::pair<const std::string*, Schedule>> planned;  // each scheduled loan's
  for (const LoanScenario& scenario : scenarios) {
    table.inputs.emplace_back(scenario.name, ScenarioInputs(scenario));
    HeadlessOutcome outcome = RunHeadless(planner, {scenario.fields, {kOkButton}});

    std::vector<std::string>& row = table.rows.emplace_back();
    row.push_back(scenario.name);
    for (const ComparedResult& compared : kComparedResults) {
      row.push_back(Utf16ToUtf8(TextOf(outcome.results, planner.resultNamed(compared.name)->id)));
    }
    // The messages are joined as "A: first second"; each scenario's part is separated from the
    // last one's by a space.
    if (!outcome.messages.empty()) {
      std::string said = scenario.name + ":";
      for (const ShownMessage& message : outcome.messages) said += " " + Utf16ToUtf8(message.text);
      table.note += (table.note.empty() ? "" : " ") + said;
    }
    if (outcome.schedule) planned.emplace_back(&scenario.name, std::move(*outcome.schedule));
  }

  // A column that no loan fills (the payoff date of loans without a first date) says nothing.
  for (std::size_t column = table.columns.size(); column-- > 1;) {
    const bool empty = std::all_of(table.rows.begin(), table.rows.end(),
                                   [&](const auto& row) { return row[column].empty(); });
    // With no rows, all_of is true for every column, so this check keeps all columns.
    if (!empty || table.rows.empty()) continue;
    table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(column));
    for (auto& row : table.rows) row.erase(row.begin() + static_cast<std::ptrdiff_t>(column));
  }

  // The chart is dated only when there is at least one schedule and each one has a date column. If
  // even one schedule lacks dates, every line uses payment numbers.
  bool dated = !planned.empty();
  for (const auto& [name, schedule] : planned) dated = dated && schedule.chart.date >= 0;
  for (const auto& [name, schedule] : planned) {
    table.chart.series.push_back(BalanceLine(*name, schedule, dated));
  }
  table.chart.seriesTitle = "Balance";
  table.chart.seriesDated = dated;
  return table;
}

}  // namespace vertora
