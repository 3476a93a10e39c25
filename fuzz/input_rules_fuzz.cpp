// The three input rules on any text: no crash, and each answer agrees with
// the grammar the rules stand for, written out here independently.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/number_text.h"
#include "fuzz/fuzz_support.h"

namespace vertora {
namespace {

bool AllDigits(std::u16string_view text) {
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// One or more digits.
bool IsDigitRun(std::u16string_view text) {
  return !text.empty() && AllDigits(text);
}

// Digits, optionally a point and more digits.
bool IsUnsignedDecimal(std::u16string_view text) {
  const size_t point = text.find(u'.');
  if (point == std::u16string_view::npos) return IsDigitRun(text);
  return IsDigitRun(text.substr(0, point)) && IsDigitRun(text.substr(point + 1));
}

// An unsigned decimal, or a minus sign followed by nothing, by an unsigned
// decimal, or by a point and digits ("-", "-5", "-.5").
bool IsSignedDecimal(std::u16string_view text) {
  if (!text.starts_with(u'-')) return IsUnsignedDecimal(text);
  const std::u16string_view rest = text.substr(1);
  return rest.empty() || IsUnsignedDecimal(rest) ||
         (rest.starts_with(u'.') && IsDigitRun(rest.substr(1)));
}

}  // namespace
}  // namespace vertora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  const std::u16string text = fuzz::TextFromBytes(data, size);

  const bool natural = IsNaturalText(text);
  const bool unsignedReal = IsUnsignedRealText(text);
  const bool signedReal = IsSignedRealText(text);

  Require(natural == IsDigitRun(text), "IsNaturalText accepts exactly a run of digits");
  Require(unsignedReal == IsUnsignedDecimal(text),
          "IsUnsignedRealText accepts exactly digits with at most one inner point");
  Require(
      signedReal == IsSignedDecimal(text),
      "IsSignedRealText accepts exactly an optional minus before an unsigned real or '.'digits");
  Require(!natural || unsignedReal, "every natural text is an unsigned real text");
  Require(!unsignedReal || signedReal, "every unsigned real text is a signed real text");
  return 0;
}
