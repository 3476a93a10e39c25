// `vertora-calc CLASS --csv FILE`: one run of a form per CSV row.
//
// The header names input ids; each row sets those fields (the others stay
// empty) and presses the buttons. Out: the input columns, one column per
// result field (header: its id), then "messages": every message box of the
// row as "caption: text", joined with " | ". Streams row by row.
#pragma once

#include <istream>
#include <ostream>
#include <span>

#include "forms/calculator_form.h"

namespace vertora {

// Runs every row of `in`; returns 0, or 1 when a row erred (its messages
// cell says why) or `out` stopped taking output. Throws UsageError for a
// header that names no input of the form or a press that is no section of
// it, and CsvError for input that cannot be read on.
int RunCsv(const FormSpec& form, std::span<const int> presses, std::istream& in, std::ostream& out);

}  // namespace vertora
