/*
 * Parses formula texts by recursive descent into FormulaNode trees that a Formula owns, then gives
 * them meaning for one section. SectionFormulas maps each input name to its position in Values,
 * parses every term of the form, and picks the section's results by name and its slice of the
 * form's guards. It checks up front that the names those formulas read reach inputs or terms. It
 * then evaluates results, guards and terms against a Values, writes formulas in words or with
 * numbers, and lists the terms a result builds on in dependency order.
 */
#include "forms/formula_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace vertora {

// A number keeps both its value and its text as written, so a formula shows "0.10" as typed; each
// node owns its operands.
struct FormulaNode {
  enum class Kind { Number, Name, Negate, Binary, Call, Parenthesised };
  Kind kind = Kind::Number;
  double number = 0;
  std::string text;  // the number as written, the name, the operator or the function
  std::vector<std::unique_ptr<FormulaNode>> operands;
};

namespace {

using Node = FormulaNode;
using NodePtr = std::unique_ptr<FormulaNode>;

struct Function {
  std::string_view name;
  std::size_t arity;
};
// The parser refuses any call whose name is not listed here, or that has another argument count.
constexpr std::array<Function, 6> kFunctions = {
    {{"sqrt", 1}, {"pow", 2}, {"log1p", 1}, {"expm1", 1}, {"isnan", 1}, {"if", 3}}};

// How people read each operator; a comparison reads as a sentence.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kShownOperators = {{
    {"+", " + "},
    {"-", " \u2212 "},
    {"*", " \u00d7 "},
    {"/", " / "},
    {"^", "^"},
    {"==", " is "},
    {"!=", " is not "},
    {"<", " is below "},
    {"<=", " is at most "},
    {">", " is above "},
    {">=", " is at least "},
    {"and", " and "},
    {"or", " or "},
}};

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  NodePtr parseWhole() {
    NodePtr node = logic();
    skipSpace();
    // Text left after a whole formula is a fault: in "a b" the parse stops after a, and "b" is
    // reported.
    if (at_ != text_.size()) fail("unexpected " + std::string(text_.substr(at_, 1)));
    return node;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw FormulaError("formula \"" + std::string(text_) + "\": " + why + " at " +
                       std::to_string(at_));
  }
  void skipSpace() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  bool isWordChar(char c) const {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  }
  // Takes `token` if it comes next (a word only as a whole word).
  bool take(std::string_view token) {
    skipSpace();
    if (text_.substr(at_, token.size()) != token) return false;
    const std::size_t end = at_ + token.size();
    // A word token needs a non-word character after it, so "andy" is not read as "and" followed by
    // "y".
    if (isWordChar(token.front()) && end < text_.size() && isWordChar(text_[end])) return false;
    at_ = end;
    return true;
  }
  static NodePtr binary(std::string_view op, NodePtr left, NodePtr right) {
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::Binary;
    node->text = op;
    node->operands.push_back(std::move(left));
    node->operands.push_back(std::move(right));
    return node;
  }

  // "and" and "or" share one level and bind left to right: "a or b and c" is (a or b) and c.
  NodePtr logic() {
    NodePtr node = comparison();
    for (;;) {
      if (take("and")) {
        node = binary("and", std::move(node), comparison());
      } else if (take("or")) {
        node = binary("or", std::move(node), comparison());
      } else {
        return node;
      }
    }
  }
  NodePtr comparison() {
    NodePtr node = sum();
    // Longer operators first, so that "<=" is not read as "<".
    for (std::string_view op : {"==", "!=", "<=", ">=", "<", ">"}) {
      // At most one comparison per level: in "a < b < c" the second "<" is left over, and
      // parseWhole fails.
      if (take(op)) return binary(op, std::move(node), sum());
    }
    return node;
  }
  NodePtr sum() {
    NodePtr node = product();
    for (;;) {
      if (take("+")) {
        node = binary("+", std::move(node), product());
      } else if (take("-")) {
        node = binary("-", std::move(node), product());
      } else {
        return node;
      }
    }
  }
  NodePtr product() {
    NodePtr node = unary();
    for (;;) {
      if (take("*")) {
        node = binary("*", std::move(node), unary());
      } else if (take("/")) {
        node = binary("/", std::move(node), unary());
      } else {
        return node;
      }
    }
  }
  // Minus applies to the whole power, and "^" binds to the right: "-2^2" is −(2^2) = −4, and
  // "2^3^2" is 2^9.
  NodePtr unary() {
    if (take("-")) {
      auto node = std::make_unique<Node>();
      node->kind = Node::Kind::Negate;
      node->operands.push_back(unary());
      return node;
    }
    NodePtr base = primary();
    if (take("^")) return binary("^", std::move(base), unary());
    return base;
  }
  NodePtr primary() {
    skipSpace();
    if (at_ == text_.size()) fail("a number, name or ( expected");
    auto node = std::make_unique<Node>();
    const char c = text_[at_];
    if (take("(")) {
      node->kind = Node::Kind::Parenthesised;
      node->operands.push_back(logic());
      if (!take(")")) fail(") expected");
      return node;
    }
    // A number is digits and dots only, with no sign or exponent; "1.2.3" is gathered whole, and
    // from_chars stops at the second dot, so it fails as a bad number.
    if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') {
      const std::size_t start = at_;
      while (at_ < text_.size() &&
             (std::isdigit(static_cast<unsigned char>(text_[at_])) != 0 || text_[at_] == '.')) {
        ++at_;
      }
      node->text = text_.substr(start, at_ - start);
      // from_chars rounds as the compiler rounds a literal: to the nearest double.
      const auto [end, fault] =
          std::from_chars(node->text.data(), node->text.data() + node->text.size(), node->number);
      if (fault != std::errc{} || end != node->text.data() + node->text.size()) {
        fail("bad number " + node->text);
      }
      return node;
    }
    if (!isWordChar(c)) fail("unexpected " + std::string(1, c));
    const std::size_t start = at_;
    while (at_ < text_.size() && isWordChar(text_[at_])) ++at_;
    node->text = text_.substr(start, at_ - start);
    // A name followed by "(" is a call; take skips spaces, so "sqrt (x)" is a call too.
    if (!take("(")) {
      node->kind = Node::Kind::Name;
      return node;
    }
    node->kind = Node::Kind::Call;
    const auto function = std::ranges::find(kFunctions, node->text, &Function::name);
    if (function == kFunctions.end()) fail("no function " + node->text);
    // At least one argument is parsed, so "sqrt()" fails with "unexpected )".
    do {
      node->operands.push_back(logic());
    } while (take(","));
    if (!take(")")) fail(") expected");
    if (node->operands.size() != function->arity) fail(node->text + " takes another count");
    return node;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

void CollectNames(const Node& node, std::vector<std::string>& names) {
  // Each name appears once, in the order a depth-first walk first meets it.
  if (node.kind == Node::Kind::Name && std::ranges::find(names, node.text) == names.end()) {
    names.push_back(node.text);
  }
  for (const NodePtr& operand : node.operands) CollectNames(*operand, names);
}

// A node that reads as one piece where an `if` puts its branch.
bool ReadsWhole(const Node& node) {
  return node.kind != Node::Kind::Binary && node.kind != Node::Kind::Negate;
}

}  // namespace

// A text that does not parse throws FormulaError from the constructor, so every Formula holds a
// tree.
Formula::Formula(std::string_view text) : text_(text), root_(Parser(text).parseWhole()) {}
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

std::vector<std::string> Formula::names() const {
  std::vector<std::string> names;
  CollectNames(*root_, names);
  return names;
}

std::string ShownNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "\u2212\u221e" : "\u221e";
  // Written out in full where that stays short, as people write figures;
  // with an exponent only far from 1.
  const double size = std::fabs(value);
  // Fixed notation covers zero and magnitudes from 1e-6 up to below 1e21, else general; to_chars
  // gives the shortest text that reads back the same, so 0.1 shows "0.1" and 1e-7 shows "1e-07".
  const bool plain = size == 0 || (size >= 1e-6 && size < 1e21);
  std::array<char, 400> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 plain ? std::chars_format::fixed : std::chars_format::general)
                       .ptr;
  std::string text(buffer.data(), end);
  // A leading '-' becomes U+2212, negative zero included.
  if (text.front() == '-') text.replace(0, 1, "\u2212");
  return text;
}

std::size_t FirstGuardOf(const FormSpec& form, const Section& section) {
  // Guards are numbered across the form's sections in order: with sections of 2, 1 and 3 guards,
  // the third section's first guard is 3. A section not in the form gets the total count.
  std::size_t first = 0;
  for (const Section& each : form.sections) {
    if (&each == &section) break;
    first += each.guards.size();
  }
  return first;
}

SectionFormulas::SectionFormulas(const FormSpec& form, const FormFormulas& texts,
                                 const Section& section)
    : texts_(texts), section_(section) {
  const std::string where = std::string(form.className) + ": ";
  for (std::size_t i = 0; i < section.inputs.size(); ++i) {
    inputs_.emplace(std::string(section.inputs[i].name), i);
  }
  for (const FormulaLine& term : texts.terms) {
    // A term may not share an input's name; evaluate would read the input and never the term.
    if (inputs_.contains(term.name))
      throw FormulaError(where + "term " + term.name + " is an input");
    // Every term of the form is parsed, even those this section never reads; of two terms with one
    // name, only the first is kept.
    terms_.emplace(term.name, Term{&term, Formula(term.formula)});
  }
  for (const Result& result : section.results) {
    // The first formula line with the result's name is taken.
    const auto line = std::ranges::find(texts.results, result.name, &FormulaLine::name);
    if (line == texts.results.end()) {
      throw FormulaError(where + "result " + std::string(result.name) + " has no formula text");
    }
    resultLines_.push_back(&*line);
    results_.emplace_back(line->formula);
  }
  const std::size_t firstGuard = FirstGuardOf(form, section);
  std::size_t guardsOfForm = 0;
  for (const Section& each : form.sections) guardsOfForm += each.guards.size();
  // The guard texts cover the whole form, in section order, and this section takes the slice
  // starting at FirstGuardOf.
  if (texts.guards.size() != guardsOfForm) {
    throw FormulaError(where + std::to_string(guardsOfForm) + " guards, " +
                       std::to_string(texts.guards.size()) + " guard texts");
  }
  for (std::size_t i = 0; i < section.guards.size(); ++i) {
    guards_.emplace_back(texts.guards[firstGuard + i]);
  }
  // Every name a formula of the section reads, through its terms, is known,
  // and no term builds on itself.
  const auto check = [&](const Formula& formula) {
    std::vector<std::string> pending = formula.names();
    std::set<std::string> seen;
    while (!pending.empty()) {
      const std::string name = pending.back();
      pending.pop_back();
      // An input ends a path, and a name that is neither an input nor a term throws.
      if (inputs_.contains(name)) continue;
      const auto term = terms_.find(name);
      if (term == terms_.end()) throw FormulaError(where + "no input or term " + name);
      if (seen.size() > terms_.size()) throw FormulaError(where + "term " + name + " loops");
      seen.insert(name);
      for (std::string& next : term->second.formula.names()) {
        // A term that names itself directly is refused.
        if (next == name) throw FormulaError(where + "term " + name + " loops");
        pending.push_back(std::move(next));
      }
    }
  };
  for (const Formula& formula : results_) check(formula);
  for (const Formula& formula : guards_) check(formula);
}

double SectionFormulas::result(std::size_t index, Values values) const {
  return evaluate(results_[index].root(), values);
}

bool SectionFormulas::guardHolds(std::size_t index, Values values) const {
  // Any nonzero value holds, NaN included, since NaN != 0 is true.
  return evaluate(guards_[index].root(), values) != 0;
}

// An unknown term name throws std::out_of_range from at().
double SectionFormulas::term(const std::string& name, Values values) const {
  return evaluate(terms_.at(name).formula.root(), values);
}

double SectionFormulas::evaluate(const FormulaNode& node, Values values) const {
  const auto operand = [&](std::size_t i) { return evaluate(*node.operands[i], values); };
  switch (node.kind) {
    case Node::Kind::Number:
      return node.number;
    case Node::Kind::Parenthesised:
      return operand(0);
    case Node::Kind::Negate:
      return -operand(0);
    case Node::Kind::Name: {
      if (const auto input = inputs_.find(node.text); input != inputs_.end()) {
        return values[input->second];
      }
      // Any other name is taken to be a term; the constructor's check has refused result and guard
      // formulas that name neither.
      return evaluate(terms_.find(node.text)->second.formula.root(), values);
    }
    case Node::Kind::Call: {
      const std::string& f = node.text;
      // Only the chosen branch is evaluated, and a NaN condition counts as true.
      if (f == "if") return operand(0) != 0 ? operand(1) : operand(2);
      if (f == "sqrt") return std::sqrt(operand(0));
      if (f == "pow") return std::pow(operand(0), operand(1));
      if (f == "log1p") return std::log1p(operand(0));
      if (f == "expm1") return std::expm1(operand(0));
      return std::isnan(operand(0)) ? 1 : 0;  // isnan, the last the parser knows
    }
    case Node::Kind::Binary:
      break;
  }
  const double a = operand(0);
  const double b = operand(1);
  const std::string& op = node.text;
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  if (op == "/") return a / b;
  if (op == "^") return std::pow(a, b);
  // Comparisons give 1 or 0; any comparison with NaN gives 0, except "!=", which gives 1.
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  // Both sides are always evaluated, and a NaN side counts as true.
  if (op == "and") return a != 0 && b != 0;
  return a != 0 || b != 0;  // or
}

std::string SectionFormulas::shownName(const std::string& name) const {
  const auto shown = std::ranges::find(texts_.shownNames, name, &ShownName::name);
  // A name listed in shownNames wins, then a term's title, then the name with underscores as
  // spaces: "total_assets" reads "total assets".
  if (shown != texts_.shownNames.end()) return std::string(shown->shown);
  if (const auto term = terms_.find(name); term != terms_.end()) return term->second.line->title;
  std::string text = name;
  std::ranges::replace(text, '_', ' ');
  return text;
}

std::string SectionFormulas::shownByName(const Formula& formula) const {
  return show(formula.root(), nullptr, true);
}

std::string SectionFormulas::shownWithNumbers(const Formula& formula, Values values) const {
  return show(formula.root(), &values, true);
}

// `leftmost`: nothing is written before it, so a negative number needs no brackets.
std::string SectionFormulas::show(const FormulaNode& node, const Values* values,
                                  bool leftmost) const {
  switch (node.kind) {
    case Node::Kind::Number:
      return node.text;
    case Node::Kind::Name: {
      if (values == nullptr) return shownName(node.text);
      const double value = evaluate(node, *values);
      const std::string number = ShownNumber(value);
      // A negative value is bracketed unless it comes first: "a − b" with a = 10 and b = −3 shows
      // "10 − (−3)". NaN is never bracketed.
      return std::signbit(value) && !leftmost && !std::isnan(value) ? "(" + number + ")" : number;
    }
    case Node::Kind::Parenthesised:
      // Inside brackets nothing precedes the content, so it is leftmost again.
      return "(" + show(*node.operands[0], values, true) + ")";
    case Node::Kind::Negate:
      return "\u2212" + showOperand(*node.operands[0], values, false);
    case Node::Kind::Call: {
      if (node.text == "if" && values != nullptr) {
        // With numbers, only the branch taken: the condition is settled.
        return show(takenBranch(node, *values), values, leftmost);
      }
      if (node.text == "isnan" && values == nullptr) {
        // Without numbers, isnan reads as a sentence: "x is not a number".
        return show(*node.operands[0], values, leftmost) + " is not a number";
      }
      std::string text = node.text + "(";
      for (std::size_t i = 0; i < node.operands.size(); ++i) {
        if (i > 0) text += ", ";
        text += show(*node.operands[i], values, true);
      }
      return text + ")";
    }
    case Node::Kind::Binary:
      break;
  }
  const auto shown = std::ranges::find(kShownOperators, node.text,
                                       &std::pair<std::string_view, std::string_view>::first);
  // The left operand keeps `leftmost` and the right never has it; every operator the parser builds
  // has an entry in kShownOperators.
  return showOperand(*node.operands[0], values, leftmost) + std::string(shown->second) +
         showOperand(*node.operands[1], values, false);
}

const FormulaNode& SectionFormulas::takenBranch(const FormulaNode& node, Values values) const {
  // This is the same test as evaluate's `if`, so the branch shown is the one that was computed.
  return *node.operands[evaluate(*node.operands[0], values) != 0 ? 1 : 2];
}

// An operand of an operator: an `if` shown by the branch it takes is
// bracketed when that branch is itself a sum or product.
std::string SectionFormulas::showOperand(const FormulaNode& node, const Values* values,
                                         bool leftmost) const {
  const std::string shown = show(node, values, leftmost);
  if (values == nullptr || node.kind != Node::Kind::Call || node.text != "if") return shown;
  const FormulaNode* branch = &node;
  // Follows nested ifs down to the branch that is shown: "2 × if(c, a + b, 0)" with c true, a = 3
  // and b = 4 shows "2 × (3 + 4)".
  while (branch->kind == Node::Kind::Call && branch->text == "if") {
    branch = &takenBranch(*branch, *values);
  }
  return ReadsWhole(*branch) ? shown : "(" + shown + ")";
}

std::vector<std::string> SectionFormulas::termsOf(std::size_t result, Values values) const {
  std::vector<std::string> terms;
  // With values only the branches taken are followed; the overload without values walks every
  // branch.
  collectTerms(results_[result].root(), &values, terms);
  return terms;
}

std::vector<std::string> SectionFormulas::termsOf(std::size_t result) const {
  std::vector<std::string> terms;
  collectTerms(results_[result].root(), nullptr, terms);
  return terms;
}

// Depth first, so that a term comes after the terms it builds on; of an
// `if`, the condition and the branch taken.
void SectionFormulas::collectTerms(const FormulaNode& node, const Values* values,
                                   std::vector<std::string>& into) const {
  if (node.kind == Node::Kind::Call && node.text == "if" && values != nullptr) {
    collectTerms(*node.operands[0], values, into);
    const bool holds = evaluate(*node.operands[0], *values) != 0;
    return collectTerms(*node.operands[holds ? 1 : 2], values, into);
  }
  if (node.kind == Node::Kind::Name) {
    const auto term = terms_.find(node.text);
    // Inputs and terms already listed are skipped, and a term is appended after its own terms: for
    // r = c × 2 with c = a + x and a = x / y, the order is a, c.
    if (term == terms_.end() || std::ranges::find(into, node.text) != into.end()) return;
    collectTerms(term->second.formula.root(), values, into);
    into.push_back(node.text);
    return;
  }
  for (const NodePtr& operand : node.operands) collectTerms(*operand, values, into);
}

}  // namespace vertora
