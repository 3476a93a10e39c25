/*
 * Builds, for the three solve-key worksheets and the rate conversion, a text that writes out the
 * worksheet's equation with the window's figures put in, and hands the computed side, with the
 * figure shown for the result, to Balanced. Each Explain function first reads its input fields
 * through ReadFields, in a fixed order that the indexes into `v` rely on. If any field has no
 * number, the text lists those fields instead, each with the reason the key that solves it gives,
 * and no equation is written. The rate conversion instead retraces the press of its effective-rate
 * key and takes the nominal rate and the compounding from it.
 */
#include "finance/solve_key_explain.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "finance/financial_forms.h"
#include "finance/worksheet_explain.h"
#include "forms/formula_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// The fields an equation reads, in order; a field without a number stops it
// and says why, from the key that solves it ("Quantity (units) shows NaN: The
// price equals the variable cost: …"). An empty field takes `whenEmpty` where
// it has one.
struct EquationField {
  // The field's id, as ReadShownField, WhyNoFigure and the worksheet's sections know it.
  int id;
  // Stands in for an empty field, as the periods of percent change take 1, the same fallback that
  // field's table entry gives.
  std::optional<double> whenEmpty = std::nullopt;
};

// Why the key that solves the field would show no figure now.
std::string WhyNoFigure(const FormSpec& form, int id, const DialogHost& host,
                        const FieldMemory& memory) {
  // Only a section whose single result is this field is the key that solves it. Its retraced press
  // gives its refusal before its first message. Empty when neither has text or no such section
  // exists.
  for (const Section& section : form.sections) {
    if (section.results.size() != 1 || section.results.front().id != id) continue;
    const RetracedPress press(form, section, host, memory);
    if (!press.why().empty()) return press.why();
    if (!press.messages().empty()) return press.messages().front();
  }
  return {};
}

// Appends exactly one value per field, in the order of `fields`, so that v[0], v[1] and so on line
// up with the list. Returns the lines for the fields that had no number, or nullopt when every
// field had one.
std::optional<std::string> ReadFields(const FormSpec& form, const DialogHost& host,
                                      const FieldMemory& memory,
                                      std::initializer_list<EquationField> fields,
                                      std::vector<double>& values) {
  std::string missing;
  for (const EquationField& field : fields) {
    const ShownField shown = ReadShownField(host, memory, field.id);
    // The fallback applies only to an empty text. A field that shows text goes by its shown value
    // even where it has a fallback.
    if (shown.text.empty() && field.whenEmpty) {
      values.push_back(*field.whenEmpty);
    } else if (shown.value) {
      values.push_back(*shown.value);
    } else {
      const std::string why = WhyNoFigure(form, field.id, host, memory);
      missing += Utf16ToUtf8(FieldLabelOf(form.templateId, form.nameOf(field.id), field.id)) +
                 (shown.text.empty() ? " is empty" : " shows " + shown.text) +
                 (why.empty() ? "" : ": " + why) + "\n";
      // NaN keeps the place of this field, so the fields after it still land at their indexes.
      values.push_back(std::nan(""));
    }
  }
  if (missing.empty()) return std::nullopt;
  return missing;
}

// The worksheet is looked up by class name among the solve-key forms.
const FormSpec& SolveKeyForm(std::string_view className) {
  return WorksheetNamed(SolveKeyForms(), className);
}

}  // namespace

// v holds fixed costs, variable cost, price and quantity, in that order. For example, 50 × (5 − 2)
// − 100 gives a profit of 50.
std::u16string ExplainBreakEven(const DialogHost& host, const FieldMemory& memory) {
  std::vector<double> v;
  if (auto missing = ReadFields(SolveKeyForm("BREAK_EVEN"), host, memory,
                                {{1741}, {1742}, {1743}, {1745}}, v)) {
    return U16(*missing);
  }
  const double profit = v[3] * (v[2] - v[1]) - v[0];
  return U16(
      "profit = quantity \u00d7 (price per unit \u2212 variable cost per unit) \u2212 "
      "fixed costs = " +
      Operand(v[3]) + " \u00d7 (" + ShownNumber(v[2]) + " \u2212 " + ShownNumber(v[1]) +
      ") \u2212 " + ShownNumber(v[0]) + Balanced(profit, ResultFormat::TwoDecimals, [&] {
        // An empty profit asks for the break-even point itself: profit 0.
        ShownField shown = ReadShownField(host, memory, 1744);
        // An empty profit is shown as "0 (empty)" with the value 0. This matches the profit
        // field's fallback of 0 in the break-even table.
        if (shown.text.empty()) shown = {"0 (empty)", 0.0};
        return shown;
      }()));
}

// v holds the old value, the change in % and the periods (1 when empty). For example, 200 × (1 + 5
// / 100)^2 = 220.5.
std::u16string ExplainPercentChange(const DialogHost& host, const FieldMemory& memory) {
  std::vector<double> v;
  if (auto missing = ReadFields(SolveKeyForm("PERCENT_CHANGE"), host, memory,
                                {{1721}, {1723}, {1724, 1}}, v)) {
    return U16(*missing);
  }
  const double changed = v[0] * std::pow(1 + v[1] / 100, v[2]);
  return U16("new value = old value \u00d7 (1 + change per period % / 100)^periods = " +
             ShownNumber(v[0]) + " \u00d7 (1 + " + Operand(v[1]) + " / 100)^" + Operand(v[2]) +
             Balanced(changed, ResultFormat::TwoDecimals, ReadShownField(host, memory, 1722)));
}

// No field has a fallback here. For example, cost 80 and price 100 give a margin of 20 % and a
// markup of 25 %.
std::u16string ExplainProfitMargin(const DialogHost& host, const FieldMemory& memory) {
  std::vector<double> v;
  const FormSpec& form = SolveKeyForm("PROFIT_MARGIN");
  if (auto missing = ReadFields(form, host, memory, {{1701}, {1702}}, v)) {
    return U16(*missing);
  }
  const double cost = v[0], price = v[1];
  const std::string difference = "(" + ShownNumber(price) + " \u2212 " + ShownNumber(cost) + ")";
  // Margin and markup: the same difference over the price or over the cost.
  struct Share {
    const char* name;
    const char* over;
    double base;
    int resultId;
  };
  std::string lines;
  for (const Share& share :
       {Share{"margin", "price", price, 1703}, Share{"markup", "cost", cost, 1704}}) {
    // With a base of zero the quotient is not taken. The line then shows NaN and the refusal of
    // the key that solves that share, such as the margin key's for a zero price.
    if (share.base != 0) {
      lines += std::string(share.name) + " % = (price \u2212 cost) / " + share.over +
               " \u00d7 100 = " + difference + " / " + ShownNumber(share.base) + " \u00d7 100" +
               Balanced(100 * (price - cost) / share.base, ResultFormat::FourDecimals,
                        ReadShownField(host, memory, share.resultId));
    } else {
      lines += std::string(share.name) +
               " % = NaN: " + WhyNoFigure(form, share.resultId, host, memory) + "\n";
    }
  }
  return U16(lines);
}

std::u16string ExplainInterestConversion(const DialogHost& host, const FieldMemory& memory) {
  const FormSpec& form = WorksheetNamed(TimeValueForms(), "ICONV");
  const RetracedPress press(form, *form.sectionNamed("solve_effective"), host, memory);
  // When the effective-rate key has no figures, the nominal-rate key's refusal is preferred,
  // because it says why the nominal rate itself is missing.
  if (!press.why().empty()) {
    // No nominal rate to convert: why the key that solves it found none, if it did.
    const RetracedPress nominalKey(form, *form.sectionNamed("solve_nominal"), host, memory);
    return U16("No figures: " + (nominalKey.why().empty() ? press.why() : nominalKey.why()) + "\n");
  }
  const double nominal = press.number("nominal");
  const double perYear = press.number("c_y");
  const ShownField effective = ReadShownField(host, memory, 1533);
  // A C/Y of 0 is treated as continuous compounding. For example, a nominal rate of 12 gives
  // (e^0.12 − 1) × 100 ≈ 12.7497.
  if (perYear == 0) {
    return U16(
        "Effective annual rate % = (e^(nominal / 100) \u2212 1) \u00d7 100, compounded "
        "continuously = (e^(" +
        ShownNumber(nominal) + " / 100) \u2212 1) \u00d7 100" +
        Balanced(100 * std::expm1(nominal / 100), ResultFormat::FourDecimals, effective));
  }
  // expm1 and log1p keep the digits of small rates that 1 + r would lose. For example, a nominal
  // rate of 12 with C/Y 12 gives (1.01^12 − 1) × 100 ≈ 12.6825.
  return U16(
      "Effective annual rate % = ((1 + nominal / (100 \u00d7 C/Y))^C/Y \u2212 1) \u00d7 "
      "100 = ((1 + " +
      Operand(nominal) + " / (100 \u00d7 " + ShownNumber(perYear) + "))^" + ShownNumber(perYear) +
      " \u2212 1) \u00d7 100" +
      Balanced(100 * std::expm1(perYear * std::log1p(nominal / (100 * perYear))),
               ResultFormat::FourDecimals, effective));
}

}  // namespace vertora
