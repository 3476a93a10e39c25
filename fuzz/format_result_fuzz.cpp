// FormatResult on any double: no crash; the text has the format's shape, a
// minus sign exactly when the sign bit is set, agrees with AppendResult, and
// for a finite value holds exactly the digits of the slow exact oracle.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "forms/number_text.h"
#include "forms/utf.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/result_oracle.h"
#include "fuzz/result_shape.h"

namespace {

using vertora::ResultFormat;

// Byte 0: the format (low two bits) and how the value is built (bit 7).
// Bit 7 clear: bytes 1-8 are the double's bits, so every pattern appears.
// Bit 7 set: a 53-bit integer over a power of ten from byte 9, so the
// fuzzer meets the decimal ties (0.125, 2.675) that rounding gets wrong.
struct Case {
  ResultFormat format;
  double value;
};

Case CaseFromBytes(const uint8_t* data, size_t size) {
  uint8_t bytes[10] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  constexpr ResultFormat kFormats[] = {ResultFormat::TwoDecimals, ResultFormat::SixDecimals,
                                       ResultFormat::FourDecimals, ResultFormat::TwoDecimals};
  const ResultFormat format = kFormats[bytes[0] & 3];
  uint64_t bits = 0;
  std::memcpy(&bits, bytes + 1, sizeof bits);
  if ((bytes[0] & 0x80) == 0) return {format, std::bit_cast<double>(bits)};

  const bool negative = (bits >> 63) != 0;
  const double mantissa = static_cast<double>(bits & ((uint64_t{1} << 53) - 1));
  const double scaled = mantissa / std::pow(10.0, bytes[9] % 24);
  return {format, negative ? -scaled : scaled};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  const auto [format, value] = CaseFromBytes(data, size);
  const std::u16string text = FormatResult(format, value);

  Require(IsFormatResultText(format, text), "the text has the format's shape");
  Require(IsFiniteResultText(format, text) == std::isfinite(value),
          "finite values, and only they, are written in digits");
  Require(text.starts_with(u'-') == std::signbit(value),
          "a minus sign exactly when the sign bit is set");

  std::string appended = "kept:";
  AppendResult(appended, format, value);
  Require(appended == "kept:" + Utf16ToUtf8(text), "AppendResult appends the same text");

  if (std::isfinite(value)) {
    Require(Utf16ToUtf8(text) == ResultOracle(value, DecimalsOf(format)),
            "finite values are written as the exact-digit oracle writes them");
  }
  return 0;
}
