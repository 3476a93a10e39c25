// The exact sum and sum of squares of a list of figures, each taken as the
// shortest decimal that reads back as it: the decimal that was typed.
//
// A figure becomes whole digits at a scale, digits / 10^scale, and each scale
// keeps 128-bit sums; only figures far outside the scales (1e300, 1e-300)
// are added as rationals. Figures are read at the scale the figures before
// needed, so a list typed to a few decimals costs a multiplication, a
// division and a few integer additions a figure.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "finance/exact_decimal.h"

namespace vertora {

class DecimalSums {
 public:
  // The figures must be finite.
  void add(std::span<const double> values);

  ExactNumber sum() const;
  ExactNumber sumOfSquares() const;

 private:
  __extension__ typedef __int128 Int128;
  __extension__ typedef unsigned __int128 Uint128;

  // Sums of digits at one scale; the squares modulo 2^128 and how many
  // times they passed it.
  struct Sums {
    Int128 sum = 0;
    Uint128 squares = 0;
    std::uint64_t carries = 0;

    void add(std::int64_t digits) {
      sum += digits;
      const std::uint64_t magnitude =
          digits < 0 ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits);
      const Uint128 square = static_cast<Uint128>(magnitude) * magnitude;
      squares += square;
      carries += squares < square ? 1 : 0;
    }
    void add(const Sums& other) {
      sum += other.sum;
      squares += other.squares;
      carries += other.carries + (squares < other.squares ? 1 : 0);
    }
  };

  static constexpr int kScales = 64;

  void addAtItsScale(double value);
  // The sums at each scale, the current one's included.
  std::array<Sums, kScales> byScale() const;

  // The scale figures are read at first, and its sums.
  int scale_ = 0;
  double power_ = 1;
  Sums current_;
  std::array<Sums, kScales> sums_{};
  // Whether the last figure needed 17 digits, so that the next one likely does.
  bool lastLong_ = false;
  ExactNumber others_ = 0;
  ExactNumber otherSquares_ = 0;
};

}  // namespace vertora
