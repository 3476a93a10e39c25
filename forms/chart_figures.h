// What a schedule's chart shows, worked out from the schedule's texts
// without drawing anything: the balance as a line over the rows (over the
// dates when the schedule is dated), the interest and principal paid per
// year as bars, the titles that say what each shows, and the ticks of the
// axes at round steps.
#pragma once

#include <string>
#include <vector>

#include "forms/schedule.h"

namespace vertora {

// What one bar sums: a year's rows, or a span of years' when there are
// more than kMaxBars years.
struct ChartBar {
  std::string label;  // "2027", "2027–2031"; undated "1", "1–5"
  double interest = 0;
  double principal = 0;
};

// A labelled place on an axis.
struct ChartTick {
  double at = 0;
  std::string label;
  bool operator==(const ChartTick&) const = default;
};

inline constexpr int kMaxBars = 40;

struct ScheduleChartFigures {
  bool dated = false;
  // The line: its title is the balance column's ("Balance", "Book value");
  // its axis is "Date", or what a row is ("Payment", "Year").
  std::string balanceTitle;
  std::string timeAxisTitle;
  std::vector<ChartPoint> balance;

  // The bars: "Paid per year", "Depreciation per year", "Paid per 5 years"
  // over the axis "Year" or "Years". A set is named by its column's title,
  // empty when the schedule has no such column.
  std::string barsTitle;
  std::string barsAxisTitle;
  std::string interestName;
  std::string principalName;
  int yearsPerBar = 1;
  std::vector<ChartBar> bars;

  // A what-if table's lines (`Schedule::chart.lines`), over the first column.
  // Or the lines a schedule carries whole (`Schedule::chart.series`): they
  // stand where the balance would, under `balanceTitle` over `timeAxisTitle`.
  std::string linesAxisTitle;
  std::vector<ChartLine> lines;
};

// Rows whose figure is no finite number (or, when dated, whose date is no
// date) are left out. A schedule of plots (`chart.plots`) gives its first
// plot's line series as `lines` under the plot's titles, so that a drawing
// that knows no plots still shows the curves.
ScheduleChartFigures ChartFigures(const Schedule& schedule);

// Whether the schedule names a column for the chart to draw, or has a plot.
bool HasChart(const Schedule& schedule);

// At most `most` ticks for the time axis, evenly spaced at a round step
// inside the span of the balance and of the lines carried whole: when dated
// on January 1st of whole years ("2030"), or on the first of months
// ("2027-04") when the span holds fewer than two new years; else on row
// numbers 1, 2 or 5 × 10^k apart.
std::vector<ChartTick> TimeTicks(const ScheduleChartFigures& figures, int most);

// At most `most` of the bars' labels, at the bar they name (bar i at x = i),
// every k-th bar from the first for the smallest k that keeps to `most`.
std::vector<ChartTick> BarTicks(const ScheduleChartFigures& figures, int most);

// --- Axes of a worksheet's plot (ChartPlot) -------------------------------------

// An axis over [low, high] widened out to the nearest multiples of a round
// step (1, 2 or 5 × 10^k) that puts about `about` steps across it; a span of
// one value is widened around it. Figures that are not finite are ignored;
// with none, 0 to 1.
PlotAxis RoundedAxis(std::string title, double low, double high, int about = 6);

// The span of every point and marker of a plot on each axis, as a rounded axis
// (bars from 0; the stacked bar's sum from 0; a dated axis a day past the
// ends; a logarithmic one from a power of ten to a power of ten). An end
// that a marker or a scatter's dot comes within 4 % of the axis is moved
// out to leave that room, so that no dot is cut by the plot's edge; ticks
// stay where they were. Titles and flags are kept.
void FitPlotAxes(ChartPlot& plot);

// At most `most` ticks on the axis, at the multiples of the smallest round step
// (1, 2 or 5 × 10^k; at least 1 on an axis of whole numbers) that keeps to
// `most`, labelled with the step's decimals ("0.5", "10", "-2.5"); a dated
// axis as TimeTicks ticks dates; a logarithmic one every power of ten
// ("0.1", "1", "10"), or every k-th from 1 to keep to `most`.
std::vector<ChartTick> PlotTicks(const PlotAxis& axis, int most);

}  // namespace vertora
