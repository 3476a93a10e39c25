// The depreciation worksheet (DEPRECIATION): the form reads and checks the
// fields, the engine in depreciation.h does the arithmetic.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "finance/amount_list.h"
#include "finance/depreciation.h"
#include "finance/financial_forms.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// A whole number read by rule N, as an int that stays out of range when the
// text is: the engines then say what the range is.
int WholeNumber(double value, int above) {
  return value > above ? above + 1 : static_cast<int>(value);
}

// --- A list of figures ---------------------------------------------------------
// Figures separated by line ends, semicolons or blanks: "3000; 4000; 2000".
// Kept apart so that a shared list parser can take its place.

// More figures than any schedule has years stop the reading early.
constexpr std::size_t kMaxListFigures = kMaxDepreciationLife + 1;

bool IsListSeparator(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u';' || c == u' ' || c == u'\t';
}

std::variant<std::vector<double>, std::u16string> ParseFigureList(std::u16string_view text) {
  std::vector<double> figures;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsListSeparator(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsListSeparator(text[end])) ++end;
    const std::u16string_view figure = text.substr(at, end - at);
    if (!IsUnsignedRealText(figure)) {
      constexpr std::size_t kShown = 20;
      return u"Units per year: " + QuoteEntry(figure, kShown) +
             u" is not a number of units zero or more !!!";
    }
    if (std::isinf(ParseNumber(figure))) {
      return u"Units per year: " + QuoteEntry(figure, 20) + u" is too large !!!";
    }
    if (figures.size() == kMaxListFigures) {
      return U16("Units per year: at most " + std::to_string(kMaxListFigures) +
                 " figures, one for each year !!!");
    }
    figures.push_back(ParseNumber(figure));
    at = end;
  }
  return figures;
}

const TextRule kFigureListRule = {
    "list of unsigned reals",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      auto parsed = ParseFigureList(text);
      if (auto* problem = std::get_if<std::u16string>(&parsed)) return std::move(*problem);
      return std::nullopt;
    },
    nullptr,  // the section reads the list from the text
};

// --- Depreciation ----------------------------------------------------------------

enum DepreciationInput {
  kCost,
  kSalvage,
  kLife,
  kMethod,
  kFactor,
  kFirstYearMonths,
  kUnitsTotal,
  kUnitsPerYear
};
enum DepreciationResult { kFirstYear, kTotal };

void ComputeDepreciation(const SectionInput& in, SectionOutput& out) {
  DepreciationRequest request{
      .cost = in.numbers[kCost],
      .salvage = in.numbers[kSalvage],
      .life = WholeNumber(in.numbers[kLife], kMaxDepreciationLife),
      .method = static_cast<DepreciationMethod>(static_cast<int>(in.numbers[kMethod])),
      .factor = in.numbers[kFactor],
      .firstYearMonths = WholeNumber(in.numbers[kFirstYearMonths], 12),
      .unitsTotal = in.numbers[kUnitsTotal],
  };
  if (request.method == DepreciationMethod::Units) {
    // The field's rule has accepted the text, so this reads a list.
    auto figures = ParseFigureList(in.texts[kUnitsPerYear]);
    if (auto* list = std::get_if<std::vector<double>>(&figures)) {
      request.unitsPerYear = std::move(*list);
    }
  }
  auto built = BuildDepreciation(request);
  if (auto* problem = std::get_if<std::u16string>(&built)) return out.message(*problem);
  const auto& years = std::get<std::vector<DepreciationYear>>(built);
  out.set(kFirstYear, years.front().depreciation);
  out.set(kTotal, years.back().accumulated);
  out.show(DepreciationScheduleTable(request, years));
}

Section DepreciationSection() {
  return {
      .inputs = {{1601, "cost", U, u"Cost must be an unsigned real number !!!"},
                 {1602, "salvage", U, u"Salvage value must be an unsigned real number !!!"},
                 {1603, "life", N, u"Life must be a natural number of years !!!"},
                 {.id = 1604,
                  .name = "method",
                  .rule = InputRule::Choice,
                  .message = u"Method must be sl, syd, ddb, ddb_sl or units !!!",
                  .choices = {kDepreciationMethodKeywords.begin(),
                              kDepreciationMethodKeywords.end()}},
                 {.id = 1605,
                  .name = "factor",
                  .rule = U,
                  .message = u"Declining-balance factor must be an unsigned real number !!!",
                  .whenEmpty = 2},
                 {.id = 1606,
                  .name = "first_year_months",
                  .rule = N,
                  .message = u"Months in the first year must be a natural number !!!",
                  .whenEmpty = 12},
                 {.id = 1607,
                  .name = "units_total",
                  .rule = U,
                  .message = u"Total units must be an unsigned real number !!!",
                  .whenEmpty = 0},
                 {.id = 1608,
                  .name = "units_per_year",
                  .rule = InputRule::Text,
                  .message = u"Units per year must be figures separated by semicolons !!!",
                  .textRule = &kFigureListRule}},
      .results = {{1609, "first_year", Money}, {1610, "total", Money}},
      .compute = ComputeDepreciation,
  };
}

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"DEPRECIATION", "6. Depreciation", 376, {DepreciationSection()}}};
  return forms;
}

}  // namespace

std::span<const FormSpec> DepreciationForms() {
  return Forms();
}

}  // namespace vertora
