// Worksheets of solve keys: every field has a key that solves it from the
// fields it needs and writes the answer into the field itself, where the
// next key reads it, as a handheld calculator's compute key does. A form is
// a table of fields; the sections come from the table.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"

namespace vertora {

// Every field's value in the table's order; NaN for a field the key does not read.
using FieldValues = std::span<const double>;

// What a key found: a value, or why there is none.
struct KeySolution {
  double value = std::numeric_limits<double>::quiet_NaN();
  std::u16string_view problem = {};
};

struct KeyField {
  int id = 0;
  std::string_view name;
  InputRule rule = InputRule::SignedReal;
  std::u16string_view message;  // when the rule rejects the field's text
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

// Solves field `solved` from the values in `all` (the field's own ignored);
// the figures shown are rounded, so this is what round trips are checked on.
inline KeySolution SolveField(std::span<const KeyField> fields, std::size_t solved,
                              std::span<const double> all) {
  std::array<double, 16> read{};
  read.fill(std::numeric_limits<double>::quiet_NaN());
  for (std::size_t k = 0; k < fields.size() && k < read.size(); ++k) {
    if (fields[solved].keyReads(k, solved)) read[k] = all[k];
  }
  return fields[solved].solve(FieldValues(read.data(), fields.size()));
}

inline constexpr char16_t kNoFiniteResult[] = u"These values give a result too large to show.";

template <const auto& Fields, std::size_t Solved>
void SolveKey(const SectionInput& in, SectionOutput& out) {
  std::array<double, std::size(Fields)> all{};
  all.fill(std::numeric_limits<double>::quiet_NaN());
  for (std::size_t k = 0, given = 0; k < all.size(); ++k) {
    if (Fields[Solved].keyReads(k, Solved)) all[k] = in.numbers[given++];
  }
  const KeySolution solution = Fields[Solved].solve(all);
  if (!solution.problem.empty()) return out.message(std::u16string(solution.problem));
  if (!std::isfinite(solution.value)) return out.message(kNoFiniteResult);
  out.set(0, solution.value);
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
  static_assert(std::size(Fields) <= 16, "SolveField reads at most 16 fields");
  return [&]<std::size_t... Solved>(std::index_sequence<Solved...>) {
    return std::vector<Section>{KeySection<Fields, Solved>()...};
  }
  (std::make_index_sequence<std::size(Fields)>());
}

// The field table of a solve-key worksheet by its class name; empty for any other.
std::span<const KeyField> SolveKeyFields(std::string_view className);

}  // namespace vertora
