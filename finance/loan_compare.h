// Loans side by side: the loan planner pressed once for each of a few sets
// of its input texts, exactly as its window presses it, so that every figure
// compared is the text the planner shows for that loan. One table holds a
// row per loan; its chart, a line of each loan's balance.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/schedule.h"

namespace vertora {

// As many loans as a table and a chart keep apart at a glance.
inline constexpr std::size_t kMaxLoanScenarios = 4;

// One loan as the planner's inputs held it.
struct LoanScenario {
  std::string name;                                    // "A", or as the user renamed it
  std::vector<std::pair<int, std::u16string>> fields;  // the planner's input texts, by id
};

// The loan planner, whose inputs a scenario holds.
const FormSpec& LoanPlannerForm();

// The scenario's inputs that are not empty, by name, in the planner's order:
// "amount 200000, rate 5, payments 360, per_year 12, type annuity"; what
// extras bring only with extras. A list's lines are separated by "; ".
std::string ScenarioInputs(const LoanScenario& scenario);

// The loans compared. A row per scenario, in order: its name, then the
// planner's payment, last payment, number of payments, payoff date, total
// interest and interest saved as the planner shows them ("NaN" where it
// rejects the inputs). Each scenario's inputs stand above the table; what
// the planner said of a scenario (why it rejected it, a note on its
// figures) is in the table's note after the scenario's name. The chart has
// a line of each scheduled loan's balance after each payment, over the
// payments' dates when every such loan is dated, else over their numbers.
Schedule CompareLoans(std::span<const LoanScenario> scenarios);

}  // namespace vertora
