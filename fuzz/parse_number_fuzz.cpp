// ParseNumber on any text: no crash; on the texts the rules accept it
// converts exactly like the C library, ignores leading zeros, and a minus
// sign only flips the sign.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "forms/number_text.h"
#include "fuzz/fuzz_support.h"

namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool IsAscii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c > 0x7F) return false;
  }
  return true;
}

std::string ToAscii(std::u16string_view text) {
  return std::string(text.begin(), text.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  const std::u16string text = fuzz::TextFromBytes(data, size);
  const double value = ParseNumber(text);
  const double fromBytes = ParseNumber(std::string_view(reinterpret_cast<const char*>(data), size));

  if (IsAscii(text)) {
    const bool bothNaN = std::isnan(value) && std::isnan(fromBytes);
    Require(bothNaN || SameBits(value, fromBytes), "UTF-16 and byte conversions agree");
  }
  if (!IsSignedRealText(text)) return 0;

  // The process never sets a locale, so strtod runs in "C", and glibc rounds correctly
  // for any number of digits, as ParseNumber must.
  const std::string ascii = ToAscii(text);
  Require(SameBits(value, std::strtod(ascii.c_str(), nullptr)),
          "accepted text converts like strtod");
  Require(!std::isnan(value), "accepted text is never not-a-number");

  const bool negative = text.starts_with(u'-');
  std::u16string padded = text;
  padded.insert(negative ? 1 : 0, u"000");
  // "-" is +0 and "-000" is -0: equal as numbers, which is what a form computes with.
  Require(ParseNumber(padded) == value, "leading zeros do not change the value");

  if (!negative) {
    Require(!std::signbit(value), "an unsigned text is never negative");
    Require(SameBits(ParseNumber(u"-" + text), -value), "a minus sign flips only the sign");
  }
  return 0;
}
