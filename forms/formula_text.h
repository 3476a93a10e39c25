// Each calculator result's formula as text: what the form computes, written
// over its input names so that it can be shown to people with their own
// numbers put in. The compiled Result::formula stays the computation; a test
// holds every text here equal to it, bit for bit, over seeded inputs.
//
// The notation, as written in the tables beside each FormSpec:
//   formula    := comparison { ("and" | "or") comparison }
//   comparison := sum [ ("==" | "!=" | "<" | "<=" | ">" | ">=") sum ]
//   sum        := product { ("+" | "-") product }         left to right
//   product    := unary { ("*" | "/") unary }             left to right
//   unary      := "-" unary | power
//   power      := primary [ "^" unary ]                   std::pow
//   primary    := number | name | name "(" formula { "," formula } ")" | "(" formula ")"
// A name is an input of the section or a term of the form. Functions: sqrt,
// pow, log1p, expm1, isnan, if(condition, then, else) (only the branch taken
// is evaluated). A comparison or and/or is 1 when it holds, else 0. Every
// operation is the double operation C++ makes of the same text, in the
// order written, so a text follows its lambda's order, not a tidier one.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/calculator_form.h"

namespace vertora {

// A result or a named term: its name, how people read it, its formula.
struct FormulaLine {
  std::string name;     // a result's name, or the term's own lower_snake_case name
  std::string title;    // "Return on assets %"
  std::string formula;  // "net_profit / total_assets * 100"
};

// An input or term shown otherwise than its name with spaces for underscores.
struct ShownName {
  std::string_view name;
  std::string_view shown;
};

// The formula texts of one form, written once beside its FormSpec.
struct FormFormulas {
  std::string_view className;
  std::vector<FormulaLine> results;  // every result of the form, by name
  // One condition per guard, sections in order, each section's guards in order.
  std::vector<std::string> guards = {};
  // Terms results build on, in the order a step-by-step explanation shows
  // them; evaluated only when a formula asks for them.
  std::vector<FormulaLine> terms = {};
  std::vector<ShownName> shownNames = {};
};

// A formula text that does not parse, or names what its section lacks.
class FormulaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FormulaNode;

// One parsed formula text.
class Formula {
 public:
  explicit Formula(std::string_view text);  // throws FormulaError
  ~Formula();
  Formula(Formula&&) noexcept;
  Formula& operator=(Formula&&) noexcept;

  const FormulaNode& root() const { return *root_; }
  const std::string& text() const { return text_; }
  // The names it reads (inputs and terms), each once, in reading order.
  std::vector<std::string> names() const;

 private:
  std::string text_;
  std::unique_ptr<FormulaNode> root_;
};

// The formulas of one section of a form, parsed and bound to its inputs:
// evaluates results, guards and terms over the section's values, and writes
// them out for people, by name or with the numbers put in.
class SectionFormulas {
 public:
  // Throws FormulaError when a result or guard has no text, a text does not
  // parse, or it names neither an input of the section nor a term.
  SectionFormulas(const FormSpec& form, const FormFormulas& texts, const Section& section);

  const Section& section() const { return section_; }
  double result(std::size_t index, Values values) const;
  bool guardHolds(std::size_t index, Values values) const;

  const FormulaLine& resultLine(std::size_t index) const { return *resultLines_[index]; }
  // The terms a result builds on at these values, each after those it names.
  std::vector<std::string> termsOf(std::size_t result, Values values) const;
  // Every term it may build on, whichever way its conditions go.
  std::vector<std::string> termsOf(std::size_t result) const;
  const Formula& guardFormula(std::size_t index) const { return guards_[index]; }
  const FormulaLine& termLine(const std::string& name) const { return *terms_.at(name).line; }
  double term(const std::string& name, Values values) const;

  // "net profit / total assets × 100"
  std::string shownByName(const Formula& formula) const;
  // "−15 / 300 × 100"
  std::string shownWithNumbers(const Formula& formula, Values values) const;
  // "total assets is 0"
  std::string shownGuard(std::size_t index) const { return shownByName(guards_[index]); }

  const Formula& resultFormula(std::size_t index) const { return results_[index]; }
  const Formula& termFormula(const std::string& name) const { return terms_.at(name).formula; }

  // The name people read for an input or term.
  std::string shownName(const std::string& name) const;

 private:
  struct Term {
    const FormulaLine* line;
    Formula formula;
  };
  double evaluate(const FormulaNode& node, Values values) const;
  std::string show(const FormulaNode& node, const Values* values, bool leftmost) const;
  std::string showOperand(const FormulaNode& node, const Values* values, bool leftmost) const;
  const FormulaNode& takenBranch(const FormulaNode& node, Values values) const;
  void collectTerms(const FormulaNode& node, const Values* values,
                    std::vector<std::string>& into) const;

  const FormFormulas& texts_;
  const Section& section_;
  std::map<std::string, std::size_t, std::less<>> inputs_;  // name to index in the values
  std::map<std::string, Term, std::less<>> terms_;
  std::vector<const FormulaLine*> resultLines_;
  std::vector<Formula> results_;
  std::vector<Formula> guards_;
};

// The index of the section's first guard among the form's guards.
std::size_t FirstGuardOf(const FormSpec& form, const Section& section);

// A double as an explanation shows it: the shortest text that reads back
// as the same double, with U+2212 for its minus sign.
std::string ShownNumber(double value);

}  // namespace vertora
