// What a TVM press shows, explained: the annuity equation with the five
// figures, P/Y, C/Y and the timing put in, and what it comes to.
#pragma once

#include <string>

#include "forms/calculator_form.h"
#include "forms/dialog_host.h"

namespace vertora {

// Reads the TVM window after a press; a figure a solve wrote reads as the
// full value behind it, as the next solve would read it.
std::u16string ExplainTvm(const DialogHost& host, const FieldMemory& memory);

}  // namespace vertora
