// What the picture files share: the figures of a chart's table as the
// worksheet shows them, and the way a Chart key hands on its outcome.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "finance/exact_decimal.h"
#include "finance/worksheet_charts/worksheet_charts.h"

namespace vertora::charts {

// A figure as the worksheet's field shows it (never "-0.00"); "NaN" when
// there is none.
std::string Shown(ResultFormat format, double value);
// An exact figure rounded half up to `decimals`.
std::string Shown(const ExactNumber& value, int decimals);

ScheduleColumn Figures(std::string name, std::string title);
ScheduleColumn Words(std::string name, std::string title);

// The schedule, opened on its chart; or the message.
void Deliver(ChartOutcome outcome, SectionOutput& out);

// A worksheet by its class name (the forms are static).
const FormSpec& Worksheet(std::span<const FormSpec> family, std::string_view className);
// A key's section of a worksheet by its name.
const Section& WorksheetSection(std::span<const FormSpec> family, std::string_view className,
                                std::string_view key);

// Runs a worksheet key's own computation on the Chart key's inputs (the same
// inputs in the same order: the Chart key was made `like` it) and passes its
// messages on, worded as the worksheet's window words them; its figure
// `result`, or nothing where it found none.
std::optional<double> OwnFigure(const FormSpec& form, std::string_view key, const SectionInput& in,
                                SectionOutput& out, std::size_t result = 0);

}  // namespace vertora::charts
