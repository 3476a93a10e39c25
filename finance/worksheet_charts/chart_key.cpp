/*
 * Adds a Chart key section to each worksheet that has a picture, and holds the helpers the chart
 * computations share. Those helpers cover figures formatted as fields show them, handing on an
 * outcome, finding forms and sections by name, and running a worksheet's own key. WithChartKeys
 * copies the family and extends only the forms listed in its table. WithChartKey copies the inputs
 * and guards of the section named `like`, or else gathers named inputs one by one. Name lookups
 * abort when nothing matches.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "finance/worksheet_charts/chart_parts.h"
#include "forms/utf.h"

namespace vertora {

// If `like` names no section, the Chart key gets no inputs and no guards.
std::vector<Section> WithChartKey(std::vector<Section> sections, const ChartKey& key) {
  Section chart{.button = key.button, .name = kChartKeyName, .compute = key.compute};
  if (!key.like.empty()) {
    const auto like = std::ranges::find(sections, key.like, &Section::name);
    if (like != sections.end()) {
      chart.inputs = like->inputs;
      chart.guards = like->guards;
    }
  } else {
    // Each wanted input comes from the first section that declares it, in the order the key lists
    // them. A name no section declares is dropped without notice.
    for (const ChartInput& wanted : key.inputs) {
      for (const Section& section : sections) {
        const auto input = std::ranges::find(section.inputs, wanted.name, &Input::name);
        if (input == section.inputs.end()) continue;
        chart.inputs.push_back(*input);
        // An optional input left empty reads as NaN, so the chart can tell "not given" from zero.
        if (wanted.optional) chart.inputs.back().whenEmpty = std::nan("");
        break;
      }
    }
  }
  // Appended last, so the positions of the worksheet's own sections do not change.
  sections.push_back(std::move(chart));
  return sections;
}

namespace {

struct WorksheetKey {
  std::string_view className;
  ChartKey (*key)();
};

}  // namespace

std::vector<FormSpec> WithChartKeys(std::span<const FormSpec> family) {
  // Forms whose class is not listed pass through unchanged; a key's function is called only for a
  // matching form.
  static const WorksheetKey kKeys[] = {
      {"TVM", TvmChartKey},
      {"ICONV", InterestConversionChartKey},
      {"CASH_FLOWS", CashFlowsChartKey},
      {"DATED_CASH_FLOWS", DatedCashFlowsChartKey},
      {"BOND", BondChartKey},
      {"STATISTICS", StatisticsChartKey},
      {"PROFIT_MARGIN", ProfitMarginChartKey},
      {"PERCENT_CHANGE", PercentChangeChartKey},
      {"BREAK_EVEN", BreakEvenChartKey},
  };
  std::vector<FormSpec> forms(family.begin(), family.end());
  for (FormSpec& form : forms) {
    const auto* key = std::ranges::find(kKeys, form.className, &WorksheetKey::className);
    if (key != std::end(kKeys)) form.sections = WithChartKey(std::move(form.sections), key->key());
  }
  return forms;
}

namespace charts {

std::string Shown(ResultFormat format, double value) {
  // Infinities also show as "NaN".
  if (!std::isfinite(value)) return "NaN";
  return Utf16ToUtf8(FormatResultWithoutNegativeZero(format, value));
}

std::string Shown(const ExactNumber& value, int decimals) {
  std::string text = RoundedHalfUpText(value, decimals);
  // Strips the sign from a negative zero: "-0.00" becomes "0.00", while "-0.01" keeps its minus.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

ScheduleColumn Figures(std::string name, std::string title) {
  return {std::move(name), std::move(title), ScheduleColumn::Kind::Money};
}

ScheduleColumn Words(std::string name, std::string title) {
  return {std::move(name), std::move(title), ScheduleColumn::Kind::Text};
}

void Deliver(ChartOutcome outcome, SectionOutput& out) {
  // The outcome holds either a message or a schedule, never both.
  if (auto* problem = std::get_if<std::u16string>(&outcome)) return out.message(*problem);
  out.show(std::get<Schedule>(std::move(outcome)), ScheduleView::Chart);
}

const FormSpec& Worksheet(std::span<const FormSpec> family, std::string_view className) {
  const auto form = std::ranges::find(family, className, &FormSpec::className);
  // The names are this program's own: a typo is a fault of the build.
  if (form == family.end()) std::abort();
  return *form;
}

const Section& WorksheetSection(std::span<const FormSpec> family, std::string_view className,
                                std::string_view key) {
  const Section* section = Worksheet(family, className).sectionNamed(key);
  if (section == nullptr) std::abort();
  return *section;
}

std::optional<double> OwnFigure(const FormSpec& form, std::string_view key, const SectionInput& in,
                                SectionOutput& out, std::size_t result) {
  const Section* own = form.sectionNamed(key);
  if (own == nullptr) std::abort();
  // The key writes into a scratch output, so its figures stay out of the Chart key's output; only
  // its messages pass on.
  SectionOutput scratch(*own, form.templateId);
  own->compute(in, scratch);
  scratch.passMessagesTo(out);
  return scratch.written(result);
}

}  // namespace charts
}  // namespace vertora
