// Goal seek for every form: the value of an input at which a result shows a
// target. It presses the form's own section on a private in-memory host, so
// what it finds is what the form shows, and nothing reaches a real host.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/what_if_values.h"

namespace vertora {

struct GoalSeekRequest {
  const FormSpec* form = nullptr;
  std::vector<std::pair<int, std::u16string>> fields;  // every input's text, the sought one's start
  const Input* input = nullptr;
  const Result* result = nullptr;
  double target = 0;
};

struct GoalSeekOutcome {
  bool found = false;
  // The value to write into the input (UTF-8): the solution rounded half up
  // to the fewest decimals at which the result still shows the target; the
  // nearest reached, so rounded, when not found.
  std::string inputText;
  std::string resultText;  // what the result then shows; the nearest reached when not found
  // The solution in full, for a window that keeps it behind the text; NaN when not found.
  double solution = 0;
  // Found: the solution in full when the text rounds it, and the other
  // values that reach the target, if any, as a note. Not found: why,
  // naming the nearest result reached.
  std::string message;
  std::vector<std::string> others;  // other solutions found, ascending, each once, as written
  int evaluations = 0;              // presses of the section, for the work limit
};

inline constexpr int kGoalSeekWorkLimit = 600;

// Brackets the target outward from the input's current value (0 when it is
// empty or rejected) in growing steps on both sides, up to 1e15 in size
// (not below 0 for an unsigned input), and up to the edge of the values
// that give a figure where the steps cross one; then refines each bracket
// to the solution by regula falsi kept inside it, with bisection to fall
// back on. The solution nearest the start wins. Throws WhatIfError when the
// input is not a number input of the result's section.
GoalSeekOutcome GoalSeek(const GoalSeekRequest& request);

// Whether goal seek can step the input: a number, or a text whose rule
// reads a number (a loan's amount).
bool IsSeekable(const Input& input);

}  // namespace vertora
