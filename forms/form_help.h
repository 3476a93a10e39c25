// The words of a form's manual page that its FormSpec cannot give: what the
// form is for, which figure of which statement each input wants, what a
// worksheet's results mean, and one worked example. Written once per form,
// in a table beside its family's FormSpecs; the rest of the page (labels,
// rules, formulas, guards, messages) comes from the FormSpec and its formula
// texts, and a test runs every example.
#pragma once

#include <string_view>
#include <vector>

namespace vertora {

// What an input wants, by the input's name.
struct InputHelp {
  std::string_view name;
  std::string_view wants;  // "the net profit (loss) of the period, from the income statement"
};

// What a result is and how it is found, by the result's name: for the
// worksheets, whose results come out of one computation and have no formula
// texts. A calculator form's results take theirs from its FormFormulas.
struct ResultHelp {
  std::string_view name;
  std::string_view means;  // "NPV = Σ CFₜ / (1 + r)ᵗ over t = 0 … n"
};

// A field of the example (an input or a result) by name, and its text.
struct FieldText {
  std::string_view name;
  std::string_view text;
};

struct FormHelp {
  std::string_view className;
  std::string_view purpose;  // two or three sentences
  std::vector<InputHelp> inputs;
  std::vector<ResultHelp> results = {};
  // The worked example: the fields typed, the section pressed (by its
  // button's name), and what the results then show. A form that opens a
  // report instead of writing results states no results.
  std::vector<FieldText> example = {};
  std::string_view press = "ok";
  std::vector<FieldText> shows = {};
};

}  // namespace vertora
