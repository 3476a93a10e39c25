// Helpers shared by the fuzz targets: dialog texts from fuzzer bytes, and a
// loud stop when an invariant breaks (assert() is compiled out in release
// builds, and libFuzzer keeps the input of any abort as a crash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vertora::fuzz {

inline void Require(bool holds, const char* invariant) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  std::abort();
}

// Code units that break naive text handling: look-alikes of digits, points
// and signs, white space, lone surrogates, a terminating zero in the middle.
inline constexpr char16_t kAwkwardUnits[16] = {
    0x0000,  // NUL inside the text
    0x00A0,  // no-break space
    0x0660,  // Arabic-Indic digit zero
    0x0966,  // Devanagari digit zero
    0x2212,  // minus sign
    0x2024,  // one dot leader
    0xFF0E,  // full-width full stop
    0xFF10,  // full-width digit zero
    0xFF11,  // full-width digit one
    0xFF0D,  // full-width hyphen-minus
    0xD800,  // lone high surrogate
    0xDC00,  // lone low surrogate
    0xDBFF,  // last high surrogate
    0xFEFF,  // byte order mark
    0xFFFD,  // replacement character
    0xFFFF,  // not a character
};

// One code unit per byte: bytes below 0xF0 stand for themselves, so the
// fuzzer reaches digits, points and signs at once; the top sixteen stand for
// the awkward units above.
inline std::u16string TextFromBytes(const uint8_t* data, size_t size) {
  std::u16string text(size, u'\0');
  for (size_t i = 0; i < size; ++i) {
    text[i] = data[i] < 0xF0 ? char16_t{data[i]} : kAwkwardUnits[data[i] - 0xF0];
  }
  return text;
}

}  // namespace vertora::fuzz
