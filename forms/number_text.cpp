#include "forms/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace vertora {
namespace {

constexpr bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// --- Input rules ------------------------------------------------------------------------------

// Shared walk of the two real-number rules; `allow_minus` admits a minus sign at index 0.
bool IsRealText(std::u16string_view text, bool allow_minus) {
  if (text.empty()) return false;
  int points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'.') {
      if (i == 0) return false;
      ++points;
    } else if (c == u'-') {
      if (!allow_minus || i != 0) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return text.back() != u'.' && points < 2;
}

// --- Parsing ----------------------------------------------------------------------------------
//
// The scan follows wcstod in the "C" locale; the digits themselves go to std::from_chars, which
// never consults the locale and rounds correctly for any number of digits. The only gap is the
// exponent letters d and D, which from_chars does not know: such a number is copied with an e.

// White space of the "C" locale: space, \t, \n, \v, \f, \r.
constexpr bool IsSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

constexpr bool IsNumberChar(char16_t c) {
  return IsDigit(c) || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E' || c == u'd' ||
         c == u'D';
}

// from_chars reports overflow and underflow alike and leaves the value alone, so the direction
// comes from a rough decimal magnitude: the two limits are 600 decades apart.
bool IsOverflow(std::string_view number) {
  std::size_t i = 0;
  long magnitude = 0;
  bool significant = false;
  for (; i < number.size() && IsDigit(number[i]); ++i) {
    significant = significant || number[i] != '0';
    if (significant) ++magnitude;
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && IsDigit(number[i]); ++i) {
      if (!significant && number[i] == '0') --magnitude;
      significant = significant || number[i] != '0';
    }
  }
  long exponent = 0;
  if (i < number.size() && (number[i] | 0x20) == 'e') {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
      exponent = std::min(exponent * 10 + (number[i] - '0'), 100'000'000L);
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

// Converts the unsigned number at the start of [first, last); returns where it stopped.
const char* FromChars(const char* first, const char* last, double& value) {
  const auto [stop, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) {
    value = IsOverflow(std::string_view(first, stop - first))
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  }
  return stop;
}

// Length of a "d"/"D" exponent starting at `p` (letter, sign, digits), or 0 if none is there.
std::size_t LetterDExponentLength(const char* p, const char* last) {
  if (p == last || (*p != 'd' && *p != 'D')) return 0;
  const char* q = p + 1;
  if (q != last && (*q == '+' || *q == '-')) ++q;
  if (q == last || !IsDigit(*q)) return 0;
  while (q != last && IsDigit(*q)) ++q;
  return q - p;
}

// Unsigned number with a d/D exponent: rewrite the letter as e and convert again. Only a
// mantissa of many digits allocates.
double FromCharsWithLetterD(const char* first, const char* letter, std::size_t exponent_length) {
  const std::size_t length = (letter - first) + exponent_length;
  char small[64];
  std::string large;
  char* copy = small;
  if (length > sizeof small) {
    large.resize(length);
    copy = large.data();
  }
  std::copy(first, first + length, copy);
  copy[letter - first] = 'e';
  double value = 0.0;
  FromChars(copy, copy + length, value);
  return value;
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The text as typed into most fields: an optional minus, digits and at most one point, nothing
// else. When the digits, read as an integer, are at most 2^53 and the decimals at most 22, both
// are exact doubles and one division rounds correctly. False when the text is not that simple.
template <typename Char>
bool ParsePlainDecimal(const Char* p, const Char* last, double& value) {
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  // The whole part, then the decimals: one test per digit on the hot path of a CSV batch.
  std::uint64_t digits = 0;
  const auto readDigits = [&] {
    const Char* const start = p;
    for (; p != last && IsDigit(*p); ++p) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    return static_cast<int>(p - start);
  };
  int count = readDigits();
  int decimals = 0;
  if (p != last && *p == '.') {
    ++p;
    decimals = readDigits();
    count += decimals;
  }
  // Past 19 digits the integer may have wrapped: such texts take the slow path.
  if (p != last || count == 0 || count > 19) return false;
  if (digits > (std::uint64_t{1} << 53) || decimals > 22) return false;
  value = static_cast<double>(digits) / kExactPowersOfTen[decimals];
  if (negative) value = -value;
  return true;
}

double ParseAscii(const char* p, const char* last) {
  while (p != last && IsSpace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Without a digit there is no number ("-" gives +0); this also keeps from_chars away from
  // "inf" and "nan".
  const bool has_digit =
      p != last && (IsDigit(*p) || (*p == '.' && p + 1 != last && IsDigit(p[1])));
  if (!has_digit) return 0.0;

  double value = 0.0;
  const char* stop = FromChars(p, last, value);
  if (const std::size_t d_length = LetterDExponentLength(stop, last); d_length != 0) {
    const bool has_exponent = std::any_of(p, stop, [](char c) { return c == 'e' || c == 'E'; });
    if (!has_exponent) value = FromCharsWithLetterD(p, stop, d_length);
  }
  return negative ? -value : value;
}

// --- Result text ------------------------------------------------------------------------------
//
// Method: find the first 18 significant digits of the exact decimal expansion of the double
// (truncated, never rounded), round half up to 17 on the 18th, then cut at the decimals shown
// and round half up again on the first digit dropped. Half up only ever looks at one digit, so
// 18 exact digits are all that is needed.
//
// Most values never need the digit string: WriteFixedOfIntegers below does both roundings on
// integers. For the rest, the digits come from one of two paths:
//  - fast: when |value| = m * 2^e with -64 <= e <= 11, the integer part and the fraction both
//    fit in 64 bits, and fraction * 10^19 fits in 128 bits, giving 19 digits per step;
//  - exact: otherwise a base-10^9 big integer holds m * 2^e or m * 5^-e (the fraction as an
//    integer), whose digit count places the point.

// A digit string with the decimal point after `point` characters (point may be negative or past
// the end); characters past `size` read as '0'. Also carries the "1#INF" style texts.
struct DigitString {
  static constexpr int kCapacity = 18;
  char text[kCapacity];
  int size = 0;
  int point = 0;
};

// Keeps text[0..keep) and rounds half up on text[keep]: a character >= '5' raises the last one
// kept, carrying through nines.
void RoundHalfUp(DigitString& d, int keep) {
  if (keep < 0) {  // the first dropped digit is one of the zeros before the string
    d.size = 0;
    return;
  }
  if (keep >= d.size) return;
  const bool up = d.text[keep] >= '5';
  d.size = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.text[i] == '9') d.text[i--] = '0';
  if (i >= 0) {
    ++d.text[i];
  } else {  // all nines, or nothing kept: the result is the next power of ten
    d.text[0] = '1';
    d.size = std::max(keep, 1);
    ++d.point;
  }
}

// Collects leading significant digits into a DigitString, fixing the point on the way.
class DigitCollector {
 public:
  explicit DigitCollector(DigitString& out) : out_(out) { out_ = DigitString{}; }

  bool Full() const { return out_.size == DigitString::kCapacity; }

  void AddInteger(std::uint64_t value) {
    char buffer[20];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    AddInteger(std::string_view(buffer, end - buffer));
  }

  void AddInteger(std::string_view digits) {
    for (char digit : digits) Add(digit, /*integer=*/true);
  }

  // Nineteen fraction digits, leading zeros included.
  void AddFraction19(std::uint64_t value) {
    char buffer[19];
    for (int i = 18; i >= 0; --i) {
      buffer[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    for (int i = 0; i < 19 && !Full(); ++i) Add(buffer[i], /*integer=*/false);
  }

 private:
  void Add(char digit, bool integer) {
    if (out_.size == 0 && digit == '0') {  // leading zero: not significant
      if (!integer) --out_.point;
      return;
    }
    if (integer) ++out_.point;
    if (!Full()) out_.text[out_.size++] = digit;
  }

  DigitString& out_;
};

__extension__ typedef unsigned __int128 Uint128;

// 10^0 to 10^19, every power of ten below 2^64.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

int DecimalDigitCount(std::uint64_t value) {
  int count = 1;
  while (count < 20 && value >= kPowersOfTen[count]) ++count;
  return count;
}

// Fast path; false when the exponent is out of its reach.
bool FastLeadingDigits(std::uint64_t mantissa, int exponent, DigitString& out) {
  if (exponent < -64 || exponent > 11) return false;
  DigitCollector digits(out);
  if (exponent >= 0) {
    digits.AddInteger(mantissa << exponent);
    return true;
  }
  const int shift = -exponent;
  const Uint128 mask = (Uint128{1} << shift) - 1;
  digits.AddInteger(shift >= 64 ? 0 : mantissa >> shift);
  auto fraction = static_cast<std::uint64_t>(mantissa & mask);
  while (fraction != 0 && !digits.Full()) {
    const Uint128 product = Uint128{fraction} * kPowersOfTen[19];
    digits.AddFraction19(static_cast<std::uint64_t>(product >> shift));
    fraction = static_cast<std::uint64_t>(product & mask);
  }
  return true;
}

// Non-negative integer in base 10^9, least significant limb first. 90 limbs hold the largest
// case, 2^52 * 5^1074 (767 digits).
class BigDecimal {
 public:
  explicit BigDecimal(std::uint64_t value) {
    while (value != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(value % kBase);
      value /= kBase;
    }
  }

  void MultiplyByPowerOfTwo(int n) {
    for (; n >= 32; n -= 32) Multiply(std::uint64_t{1} << 32);
    if (n > 0) Multiply(std::uint64_t{1} << n);
  }

  void MultiplyByPowerOfFive(int n) {
    constexpr std::uint64_t kFive13 = 1'220'703'125;
    for (; n >= 13; n -= 13) Multiply(kFive13);
    std::uint64_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    Multiply(rest);
  }

  int DigitCount() const { return DecimalDigitCount(limbs_[size_ - 1]) + 9 * (size_ - 1); }

  // The digits of the top three limbs, which are at least 19 when there are three.
  std::string_view LeadingDigits(char (&buffer)[27]) const {
    char* end = std::to_chars(buffer, buffer + 9, limbs_[size_ - 1]).ptr;
    for (int i = size_ - 2; i >= 0 && i >= size_ - 3; --i, end += 9) {
      std::uint32_t limb = limbs_[i];
      for (int j = 8; j >= 0; --j) {
        end[j] = static_cast<char>('0' + limb % 10);
        limb /= 10;
      }
    }
    return std::string_view(buffer, end - buffer);
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;

  // factor <= 2^32, so limb * factor + carry stays below 2^64.
  void Multiply(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t t = limbs_[i] * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(t % kBase);
      carry = t / kBase;
    }
    while (carry != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }

  std::uint32_t limbs_[90];
  int size_ = 0;
};

// Exact path, any finite nonzero value.
void ExactLeadingDigits(std::uint64_t mantissa, int exponent, DigitString& out) {
  BigDecimal number(mantissa);
  int fraction_digits = 0;
  if (exponent >= 0) {
    number.MultiplyByPowerOfTwo(exponent);
  } else {  // m / 2^k = m * 5^k / 10^k
    number.MultiplyByPowerOfFive(-exponent);
    fraction_digits = -exponent;
  }
  char buffer[27];
  DigitCollector(out).AddInteger(number.LeadingDigits(buffer));
  out.point = number.DigitCount() - fraction_digits;
}

// Longest text: sign, 309 integer digits, point, 6 decimals.
constexpr std::size_t kMaxText = 320;

// Writes the digit string cut at `decimals` (already rounded) in fixed notation.
char* WriteFixed(char* out, bool negative, const DigitString& d, int decimals) {
  const auto at = [&d](int p) { return p >= 0 && p < d.size ? d.text[p] : '0'; };
  if (negative) *out++ = '-';
  if (d.point <= 0) *out++ = '0';
  for (int p = 0; p < d.point; ++p) *out++ = at(p);
  *out++ = '.';
  for (int p = d.point; p < d.point + decimals; ++p) *out++ = at(p);
  return out;
}

// The usual magnitudes, with both roundings done on integers: |value| = m * 2^e below 10^17
// with -64 <= e <= 11 and its first significant digit at most three places after the point.
// Then the value times 10^cut, where cut is the number of decimals that 17 significant digits
// reach (at most 19), fits in 128 bits. Returns nullptr for any other value.
char* WriteFixedOfIntegers(char* out, bool negative, std::uint64_t mantissa, int exponent,
                           int decimals) {
  std::uint64_t whole = 0;     // the integer part shown
  std::uint64_t fraction = 0;  // the decimals shown, as an integer of `decimals` digits
  if (exponent >= 0) {
    if (exponent > 11) return nullptr;
    whole = mantissa << exponent;
    if (whole >= kPowersOfTen[17]) return nullptr;  // 17 significant digits would round it
  } else {
    if (exponent < -64) return nullptr;
    const int shift = -exponent;
    const std::uint64_t integer = shift >= 64 ? 0 : mantissa >> shift;
    const auto bits = static_cast<std::uint64_t>(mantissa & ((Uint128{1} << shift) - 1));
    int cut = 0;
    if (integer != 0) {
      cut = 17 - DecimalDigitCount(integer);  // integer < 2^53, so 16 digits at most
    } else {
      int zeros = 0;  // between the point and the first significant digit
      while ((Uint128{bits} * kPowersOfTen[zeros + 1]) >> shift == 0) {
        if (++zeros == 3) return nullptr;
      }
      cut = 17 + zeros;
    }
    // Half up at `cut` decimals: floor(value * 10^cut + 1/2).
    const Uint128 half = Uint128{1} << (shift - 1);
    const std::uint64_t rounded =
        integer * kPowersOfTen[cut] +
        static_cast<std::uint64_t>((Uint128{bits} * kPowersOfTen[cut] + half) >> shift);
    if (cut > decimals) {  // half up again on the first decimal not shown
      const std::uint64_t unit = kPowersOfTen[cut - decimals];
      const std::uint64_t shown = (rounded + unit / 2) / unit;
      whole = shown / kPowersOfTen[decimals];
      fraction = shown % kPowersOfTen[decimals];
    } else {  // 17 digits end before the last decimal shown: the rest are zeros
      whole = rounded / kPowersOfTen[cut];
      fraction = rounded % kPowersOfTen[cut] * kPowersOfTen[decimals - cut];
    }
  }
  if (negative) *out++ = '-';
  out = std::to_chars(out, out + 20, whole).ptr;
  *out++ = '.';
  for (int i = decimals - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return out + decimals;
}

// Fills `out` (kMaxText bytes) and returns the end of the text.
char* WriteResult(char* out, ResultFormat format, double value) {
  const int decimals = DecimalsOf(format);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction_bits = bits & ((std::uint64_t{1} << 52) - 1);

  DigitString digits;
  if (biased_exponent == 0x7FF) {
    // Non-finite values print as digit strings with the point after the "1".
    constexpr std::uint64_t kIndefinite = 0xFFF8'0000'0000'0000;
    const std::string_view text = fraction_bits == 0    ? "1#INF"
                                  : bits == kIndefinite ? "1#IND"
                                                        : "1#QNAN";
    std::memcpy(digits.text, text.data(), text.size());
    digits.size = static_cast<int>(text.size());
    digits.point = 1;
  } else if (biased_exponent != 0 || fraction_bits != 0) {
    const std::uint64_t mantissa =
        biased_exponent == 0 ? fraction_bits : fraction_bits | (std::uint64_t{1} << 52);
    const int exponent = std::max(biased_exponent, 1) - 1075;
    if (char* end = WriteFixedOfIntegers(out, negative, mantissa, exponent, decimals)) {
      return end;
    }
    if (!FastLeadingDigits(mantissa, exponent, digits)) {
      ExactLeadingDigits(mantissa, exponent, digits);
    }
    RoundHalfUp(digits, 17);
  }
  RoundHalfUp(digits, digits.point + decimals);
  return WriteFixed(out, negative, digits, decimals);
}

}  // namespace

bool IsNaturalText(std::u16string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsUnsignedRealText(std::u16string_view text) {
  return IsRealText(text, false);
}

bool IsSignedRealText(std::u16string_view text) {
  return IsRealText(text, true);
}

double ParseNumber(std::string_view text) {
  double value = 0.0;
  if (ParsePlainDecimal(text.data(), text.data() + text.size(), value)) return value;
  return ParseAscii(text.data(), text.data() + text.size());
}

bool ReadPlainNumber(std::u16string_view text, bool allowMinus, double& value) {
  if (text.empty() || text.front() == u'.' || text.back() == u'.') return false;
  if (text.front() == u'-' && !allowMinus) return false;
  return ParsePlainDecimal(text.data(), text.data() + text.size(), value);
}

double ParseNumber(std::u16string_view text) {
  double value = 0.0;
  if (ParsePlainDecimal(text.data(), text.data() + text.size(), value)) return value;
  // Only ASCII can belong to a number, so the candidate run is narrowed to bytes.
  std::size_t begin = 0;
  while (begin < text.size() && IsSpace(text[begin])) ++begin;
  std::size_t end = begin;
  while (end < text.size() && IsNumberChar(text[end])) ++end;

  char buffer[128];
  if (end - begin <= sizeof buffer) {
    std::copy(text.begin() + begin, text.begin() + end, buffer);
    return ParseAscii(buffer, buffer + (end - begin));
  }
  const std::string narrow(text.begin() + begin, text.begin() + end);
  return ParseAscii(narrow.data(), narrow.data() + narrow.size());
}

int DecimalsOf(ResultFormat format) {
  switch (format) {
    case ResultFormat::TwoDecimals:
      return 2;
    case ResultFormat::SixDecimals:
      return 6;
    case ResultFormat::FourDecimals:
      return 4;
    case ResultFormat::FiveDecimals:
      return 5;
    case ResultFormat::Text:
      return 0;
  }
  return 6;
}

std::u16string FormatResult(ResultFormat format, double value) {
  char buffer[kMaxText];
  char* end = WriteResult(buffer, format, value);
  return std::u16string(buffer, end);
}

std::u16string FormatResultWithoutNegativeZero(ResultFormat format, double value) {
  std::u16string text = FormatResult(format, value);
  if (text.starts_with(u'-') && text.find_first_not_of(u"-0.") == std::u16string::npos) {
    text.erase(0, 1);
  }
  return text;
}

void AssignResult(std::u16string& out, ResultFormat format, double value) {
  char buffer[kMaxText];
  char* end = WriteResult(buffer, format, value);
  out.assign(buffer, end);
}

void AppendResult(std::string& out, ResultFormat format, double value) {
  char buffer[kMaxText];
  char* end = WriteResult(buffer, format, value);
  out.append(buffer, end);
}

}  // namespace vertora
