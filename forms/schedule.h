// A schedule that a form computes (a loan's payments, a depreciation plan):
// a table of texts as the form shows them, its totals, and the inputs it was
// made from. Hosts show it; vertora-calc writes it as JSON, CSV or text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vertora {

struct ScheduleColumn {
  // Text: a name, set flush left.
  enum class Kind { Count, Date, Money, Text };
  std::string name;   // lower_snake_case, for CSV and JSON: "balance"
  std::string title;  // for people: "Balance"
  Kind kind = Kind::Money;
};

// A point of a chart's line.
struct ChartPoint {
  double x = 0;  // the row's number from 1, or when dated its date's day number
  double y = 0;
  bool operator==(const ChartPoint&) const = default;
};

// One line of a chart, named in its legend.
struct ChartLine {
  std::string name;
  std::vector<ChartPoint> points;
};

// --- Pictures of a worksheet's figures -------------------------------------------
// A worksheet's Chart key draws its figures over two value axes (the NPV
// profile, data with its fitted curve, the break-even chart, a bond's
// price-yield curve). The schedule's table holds the same figures as texts;
// a plot carries them as numbers, with axis ranges that hold every point and
// marker. A plot is drawn in three layers: its series in order (the first
// underneath), then its markers, then its legend (the series' names).

// A value axis. low < high, at round values (RoundedAxis in chart_figures.h)
// or a little past them where a dot would touch the end (FitPlotAxes);
// PlotTicks gives the ticks that the room drawn holds.
struct PlotAxis {
  std::string title = {};  // "Discount rate %", "NPV"
  double low = 0;
  double high = 1;
  bool dated = false;  // day numbers (DayNumber), ticked on years or months as TimeTicks
  // Counts (periods, a histogram's count): ticked on whole numbers only.
  bool wholeNumbers = false;
  // Figures over several powers of ten, drawn by their logarithm: low > 0,
  // ticked at 1, 10, 100, ...; a figure of 0 or less is not drawn.
  bool logarithmic = false;
};

// Figures drawn as one kind of mark, named in the legend.
struct PlotSeries {
  enum class Kind {
    Line,     // the points joined in order of x: a curve or a straight line
    Scatter,  // each point a dot, unjoined (data points)
    Bars,     // from 0 to y, centred on x, `barWidth` wide in x's units (flows, a histogram)
  };
  Kind kind = Kind::Line;
  std::string name = {};  // "NPV", "y = 2.0000 + 0.5000x, r² = 0.9876"
  std::vector<ChartPoint> points = {};
  double barWidth = 0;  // Bars only
  bool guide = false;   // a line drawn for comparison (a tangent): thin or dashed
};

// A point of note drawn over the series, its label beside it.
struct PlotMarker {
  ChartPoint at;
  std::string label;  // "IRR 10.0000 %", "Break-even 300.0000 units"
};

// One part of a stacked bar, bottom to top.
struct StackPart {
  std::string name;  // in the legend: "Cost", "Margin"
  double value = 0;  // its height, 0 or more
};

struct ChartPlot {
  std::string title = {};  // above the plot: "NPV profile"
  PlotAxis x = {};
  PlotAxis y = {};
  std::vector<PlotSeries> series = {};
  std::vector<PlotMarker> markers = {};
  // A single bar of these parts stacked bottom to top, at the middle of x,
  // drawn when the plot has no series (x's title names the bar).
  std::vector<StackPart> stack = {};
};

// Which columns a chart draws: the balance as a line, and per year the
// interest and principal paid as stacked bars. -1 where the schedule has none.
struct ScheduleChart {
  int balance = -1;
  int interest = -1;
  int principal = -1;
  int date = -1;                // dated schedules plot against dates
  int rowsPerYear = 12;         // rows that make a year's bar when undated
  std::string row = "Payment";  // what one row is, naming the undated axis
  // A what-if table: every column after the first is a line against the first.
  bool lines = false;
  // Lines carried whole, for a table whose rows are not the chart's points
  // (loans compared: a row per loan, a balance line each), under the title
  // `seriesTitle`, over dates when `seriesDated`, else over what `row` names.
  std::vector<ChartLine> series = {};
  std::string seriesTitle = {};
  bool seriesDated = false;
  // Pictures of a worksheet's figures, one above the other, instead of all
  // the above (whose columns then stay -1).
  std::vector<ChartPlot> plots = {};
};

// The view a schedule window opens on.
enum class ScheduleView { Table, Chart };

struct Schedule {
  std::string title = {};  // "Loan schedule"
  std::vector<std::pair<std::string, std::string>> inputs =
      {};                 // ("Amount", "200000.00"), in order
  std::string note = {};  // a sentence under the inputs on what may surprise in the figures
  std::vector<ScheduleColumn> columns = {};
  std::vector<std::vector<std::string>> rows = {};  // one text per column, as shown
  std::vector<std::string> totals = {};             // one per column; "" where nothing adds up
  ScheduleChart chart = {};
};

}  // namespace vertora

namespace vertora {

// The schedule as plain text for people: its title, its inputs and note, then the
// columns under their titles, figures right-aligned, and the totals line.
// Lines end in LF.
std::string ScheduleText(const Schedule& schedule);

// The schedule as RFC 4180 CSV: one header line of column names, then the
// rows as shown (cents, dates as YYYY-MM-DD). Lines end in CRLF as the RFC
// writes them when `crlf`, else LF.
std::string ScheduleCsv(const Schedule& schedule, bool crlf = false);

}  // namespace vertora
