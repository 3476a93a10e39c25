/*
 * Reads the five TVM figures, P/Y, C/Y and the timing from the window, puts them into the annuity
 * equation, and writes each step as text. The steps are the periodic rate, the k term, the
 * equation in symbols, the same equation with the numbers, and the balance it comes to. A figure
 * that cannot be read is noted and carried as NaN through the sums, so the explanation still
 * completes. A zero rate uses the linear form, since the general form divides by r.
 */
#include "finance/tvm_explain.h"

#include <array>
#include <cmath>
#include <string_view>

#include "finance/tvm.h"
#include "finance/worksheet_explain.h"
#include "forms/formula_text.h"
#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

struct Figure {
  int id;
  std::string_view name;  // as the equation writes it
};
// The five quantities of the TVM window, then P/Y, C/Y and the timing.
constexpr std::array<Figure, 5> kFigures = {
    {{1511, "N"}, {1512, "I/Y"}, {1513, "PV"}, {1514, "PMT"}, {1515, "FV"}}};
// Indices into kFigures and q; they must follow kFigures' order.
enum { kN, kI, kPv, kPmt, kFv };
constexpr int kPaymentsPerYearId = 1516;
constexpr int kCompoundingPerYearId = 1517;
constexpr int kTimingId = 1518;

}  // namespace

std::u16string ExplainTvm(const DialogHost& host, const FieldMemory& memory) {
  std::array<double, kFigures.size()> q{};
  std::string lines;
  for (std::size_t k = 0; k < kFigures.size(); ++k) {
    const std::u16string text = host.itemText(kFigures[k].id);
    // A value a solve wrote wins over the shown text, which may be rounded, so the explanation
    // uses the same full value the next solve reads.
    if (const auto full = memory.valueBehind(kFigures[k].id, text)) {
      q[k] = *full;
    } else if (IsSignedRealText(text)) {
      q[k] = ParseNumber(text);
    } else {
      lines += std::string(kFigures[k].name) + " shows no figure: " + Utf16ToUtf8(text) + "\n";
      q[k] = std::nan("");
    }
  }
  const std::u16string perYearText = host.itemText(kPaymentsPerYearId);
  const std::u16string compoundingText = host.itemText(kCompoundingPerYearId);
  // An empty C/Y falls back to P/Y, not to 12: with P/Y 4 and C/Y empty, compounding is 4.
  const double perYear = perYearText.empty() ? 12 : ParseNumber(perYearText);
  const double compounding = compoundingText.empty() ? perYear : ParseNumber(compoundingText);
  // Only the exact text "begin" selects k = 1; any other text means payments at the end.
  const bool begin = host.itemText(kTimingId) == u"begin";
  const double k = begin ? 1 : 0;
  const double r = PeriodicRate(q[kI], perYear, compounding);

  lines += "r = (1 + I/Y / (100 \u00d7 C/Y))^(C/Y / P/Y) \u2212 1 = (1 + " + Operand(q[kI]) +
           " / (100 \u00d7 " + ShownNumber(compounding) + "))^(" + ShownNumber(compounding) +
           " / " + ShownNumber(perYear) + ") \u2212 1 = " + ShownNumber(r) + "\n";
  lines += std::string("k = ") + (begin ? "1: payments at the beginning of each period\n"
                                        : "0: payments at the end of each period\n");
  double balance = 0;
  // The general form divides by r, so a rate of exactly zero takes the limit, where the payments
  // simply add up as PMT × N.
  if (r == 0) {
    lines += "PV + PMT \u00d7 N + FV = 0\n";
    balance = q[kPv] + q[kPmt] * q[kN] + q[kFv];
    lines += ShownNumber(q[kPv]) + " + " + Operand(q[kPmt]) + " \u00d7 " + Operand(q[kN]) + " + " +
             Operand(q[kFv]);
  } else {
    lines +=
        "PV \u00d7 (1 + r)^N + PMT \u00d7 (1 + r \u00d7 k) \u00d7 ((1 + r)^N \u2212 1) / r + FV "
        "= 0\n";
    // The growth factor from logarithms, as the solvers take it.
    const double growth = std::exp(q[kN] * std::log1p(r));
    balance = q[kPv] * growth + q[kPmt] * (1 + r * k) * (growth - 1) / r + q[kFv];
    const std::string rate = Operand(r);
    lines += ShownNumber(q[kPv]) + " \u00d7 (1 + " + rate + ")^" + Operand(q[kN]) + " + " +
             Operand(q[kPmt]) + " \u00d7 (1 + " + rate + " \u00d7 " + ShownNumber(k) +
             ") \u00d7 ((1 + " + rate + ")^" + Operand(q[kN]) + " \u2212 1) / " + rate + " + " +
             Operand(q[kFv]);
  }
  // Balance is judged on the money text, so a residual that formats as "0.00" counts as balanced.
  const std::string left = ShownMoney(balance);
  lines += " = " + left +
           (left == "0.00" ? ": the figures balance\n"
                           : ": the figures shown do not balance; solve one of them\n");
  return U16(lines);
}

}  // namespace vertora
