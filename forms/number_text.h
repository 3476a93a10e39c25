// Input text rules, text-to-number conversion and result text.
//
// Everything here is pure and independent of the process locale: a Qt
// program adopts the user's locale at start-up, and with a decimal-comma
// locale strtod and printf would change meaning.
#pragma once

#include <string>
#include <string_view>

namespace vertora {

// A non-empty run of decimal digits.
bool IsNaturalText(std::u16string_view text);
// Digits, optionally followed by one point and more digits ("007.50").
bool IsUnsignedRealText(std::u16string_view text);
// As IsUnsignedRealText with one optional leading minus sign; the point
// rule only looks at index 0, so "-" and "-.5" pass too.
bool IsSignedRealText(std::u16string_view text);

// wcstod in the "C" locale: leading white space, sign, digits, point,
// fraction, exponent (e, E, d or D); stops at the first code unit that does
// not fit. "-" gives +0, "-0" gives -0, overflow gives +-infinity.
double ParseNumber(std::u16string_view text);
// The same on UTF-8/ASCII bytes, for the batch paths.
double ParseNumber(std::string_view text);

// The text as nearly every field holds it (digits with at most one point
// inside them, and a leading minus when `allowMinus`), small enough to
// convert exactly in one step: true, with ParseNumber's value, in one pass.
// Every such text passes the real rules (natural too when it has neither
// point nor minus). False says nothing: ask the rule and ParseNumber.
bool ReadPlainNumber(std::u16string_view text, bool allowMinus, double& value);

// The printf-style formats that result fields use.
enum class ResultFormat {
  TwoDecimals,   // "%0.2lf"
  SixDecimals,   // "%f"
  FourDecimals,  // "%0.4lf"
  FiveDecimals,  // "%0.5lf"
  Text,          // a worksheet's own text: a date, a count, a list of rates, "never"
};

// Number of decimals written by a format.
int DecimalsOf(ResultFormat format);

// The value rounded half up to 17 significant digits (digits past the 17th
// written as 0), then cut at the format's decimals and rounded half up;
// minus sign whenever the sign bit is set; non-finite values as "1.#INF00",
// "-1.#J", "1.#QNB" and so on.
std::u16string FormatResult(ResultFormat format, double value);
// As FormatResult, but a figure that rounds to zero at the format's decimals
// is written without a minus sign ("0.00", never "-0.00"): a sign that points
// nowhere, which the worksheets never show.
std::u16string FormatResultWithoutNegativeZero(ResultFormat format, double value);
// The same text into `out`, reusing its room: no allocation once it has some.
void AssignResult(std::u16string& out, ResultFormat format, double value);
// The same text appended as ASCII to `out` (no allocation when `out` has
// room), for the batch paths.
void AppendResult(std::string& out, ResultFormat format, double value);

}  // namespace vertora
