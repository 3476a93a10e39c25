// Worksheets of solve keys: every field has a key that solves it from the
// fields it needs and writes the answer into the field itself, where the
// next key reads it, as a handheld calculator's compute key does. A form is
// a table of fields; the sections come from the table.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finance/exact_decimal.h"
#include "forms/calculator_form.h"

namespace vertora {

// A field's exact value; nothing for a field left empty or not read.
using ExactValue = std::optional<ExactNumber>;
// Every field's value in the table's order.
using FieldValues = std::span<const ExactValue>;

// What a key found: a value, or why there is none.
struct KeySolution {
  ExactNumber value = 0;
  std::u16string_view problem = {};
  // False where a power with a fractional exponent was taken in 50 digits:
  // the rounding is still the exact value's, but past 1e15 the figure is
  // shown as a double's.
  bool exact = true;
  bool beyondRange = false;  // past every double: too large to show
};

struct KeyField {
  int id = 0;
  std::string_view name;
  InputRule rule = InputRule::SignedReal;
  std::u16string_view message;  // when the rule rejects the field's text
  // Why a solve below zero has no meaning, for a field whose rule takes no sign.
  std::u16string_view belowZero;
  ResultFormat format = ResultFormat::TwoDecimals;
  int button = 0;
  std::string_view keyName;  // "solve_<name>"
  KeySolution (*solve)(FieldValues) = nullptr;
  // The fields the key reads, one bit each by index; 0 means every other field.
  unsigned reads = 0;
  std::optional<double> whenEmpty = std::nullopt;

  bool keyReads(std::size_t field, std::size_t self) const {
    return reads == 0 ? field != self : (reads >> field & 1u) != 0;
  }
};

constexpr unsigned FieldsRead(std::initializer_list<int> fields) {
  unsigned bits = 0;
  for (int field : fields) bits |= 1u << field;
  return bits;
}

// The exact value of a field as a key reads it: the decimal typed, or, for a
// figure a key wrote and the field still shows, the shortest decimal of the
// full value behind it; nothing for an empty field whose value is NaN.
ExactValue ExactOfField(std::u16string_view text, double number);

// Solves field `solved` from the values in `all` (the field's own and those
// its key does not read are ignored), with the refusal of a value its field
// cannot take.
KeySolution SolveField(std::span<const KeyField> fields, std::size_t solved, FieldValues all);

// The solution in the key's result field, or its message.
void WriteSolution(const KeyField& field, const KeySolution& solution, SectionOutput& out);

template <const auto& Fields, std::size_t Solved>
void SolveKey(const SectionInput& in, SectionOutput& out) {
  std::array<ExactValue, std::size(Fields)> all{};
  for (std::size_t k = 0, given = 0; k < all.size(); ++k) {
    if (!Fields[Solved].keyReads(k, Solved)) continue;
    all[k] = ExactOfField(in.texts[given], in.numbers[given]);
    ++given;
  }
  WriteSolution(Fields[Solved], SolveField(Fields, Solved, all), out);
}

template <const auto& Fields, std::size_t Solved>
Section KeySection() {
  const KeyField& solved = Fields[Solved];
  Section section{.button = solved.button, .name = solved.keyName};
  for (std::size_t k = 0; k < std::size(Fields); ++k) {
    if (!solved.keyReads(k, Solved)) continue;
    const KeyField& field = Fields[k];
    section.inputs.push_back({.id = field.id,
                              .name = field.name,
                              .rule = field.rule,
                              .message = std::u16string(field.message),
                              .whenEmpty = field.whenEmpty});
  }
  section.results = {{solved.id, solved.name, solved.format}};
  section.compute = SolveKey<Fields, Solved>;
  return section;
}

// One section a field, in the table's order.
template <const auto& Fields>
std::vector<Section> KeySections() {
  return [&]<std::size_t... Solved>(std::index_sequence<Solved...>) {
    return std::vector<Section>{KeySection<Fields, Solved>()...};
  }
  (std::make_index_sequence<std::size(Fields)>());
}

// The field table of a solve-key worksheet by its class name; empty for any other.
std::span<const KeyField> SolveKeyFields(std::string_view className);

}  // namespace vertora
