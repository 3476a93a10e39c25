#include "forms/chart_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "forms/calendar.h"

namespace vertora {
namespace {

const std::string* Cell(const std::vector<std::string>& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return nullptr;
  return &row[static_cast<std::size_t>(column)];
}

// The figure in a cell: a finite number written in full, or nothing.
std::optional<double> Figure(const std::vector<std::string>& row, int column) {
  const std::string* text = Cell(row, column);
  if (text == nullptr) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string ColumnTitle(const Schedule& schedule, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= schedule.columns.size()) return {};
  return schedule.columns[static_cast<std::size_t>(column)].title;
}

// A year's interest and principal; `key` is the calendar year, or the
// year's index when undated.
struct YearSums {
  long key = 0;
  double interest = 0;
  double principal = 0;
};

// Consecutive years merged into spans of equal length, so that no more
// than kMaxBars bars are drawn; the last span may be shorter.
void FillBars(const std::vector<YearSums>& years, bool dated, ScheduleChartFigures& figures) {
  const auto label = [dated](long key) { return std::to_string(dated ? key : key + 1); };
  const std::size_t span = std::max<std::size_t>(1, (years.size() + kMaxBars - 1) / kMaxBars);
  figures.yearsPerBar = static_cast<int>(span);
  for (std::size_t first = 0; first < years.size(); first += span) {
    const std::size_t last = std::min(first + span, years.size()) - 1;
    ChartBar bar;
    bar.label = first == last ? label(years[first].key)
                              : label(years[first].key) + "\u2013" + label(years[last].key);
    for (std::size_t i = first; i <= last; ++i) {
      bar.interest += years[i].interest;
      bar.principal += years[i].principal;
    }
    figures.bars.push_back(std::move(bar));
  }
}

void NameBars(const Schedule& schedule, ScheduleChartFigures& figures) {
  figures.interestName = ColumnTitle(schedule, schedule.chart.interest);
  figures.principalName = ColumnTitle(schedule, schedule.chart.principal);
  // One set is named by what it is; two add up to what was paid.
  std::string what = "Paid";
  if (figures.interestName.empty() != figures.principalName.empty()) {
    what = figures.interestName + figures.principalName;
  }
  const int span = figures.yearsPerBar;
  figures.barsTitle = what + (span == 1 ? " per year" : " per " + std::to_string(span) + " years");
  figures.barsAxisTitle = span == 1 ? "Year" : "Years";
}

// The smallest step of 1, 2 or 5 × 10^k (at least `least`) that puts at
// most `most` multiples of it in [first, last].
long RoundStep(long first, long last, int most, long least = 1) {
  for (long magnitude = 1;; magnitude *= 10) {
    for (const long factor : {1L, 2L, 5L}) {
      const long step = factor * magnitude;
      if (step < least) continue;
      const long count = last / step - (first + step - 1) / step + 1;
      if (count <= most || step > last) return step;
    }
  }
}

std::vector<ChartTick> RowTicks(double lastRow, int most) {
  const long last = static_cast<long>(std::floor(lastRow));
  std::vector<ChartTick> ticks;
  if (last < 1) return ticks;
  const long step = RoundStep(1, last, most);
  for (long row = step; row <= last; row += step) {
    ticks.push_back({static_cast<double>(row), std::to_string(row)});
  }
  return ticks;
}

std::string MonthText(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
  return text;
}

std::vector<ChartTick> DateTicks(long firstDay, long lastDay, int most) {
  const CivilDate first = DateOfDayNumber(firstDay);
  const CivilDate last = DateOfDayNumber(lastDay);
  std::vector<ChartTick> ticks;
  const int firstYear = first.month == 1 && first.day == 1 ? first.year : first.year + 1;
  if (last.year - firstYear + 1 >= 2) {
    const long step = RoundStep(firstYear, last.year, most);
    for (long year = (firstYear + step - 1) / step * step; year <= last.year; year += step) {
      ticks.push_back(
          {static_cast<double>(DayNumber({static_cast<int>(year), 1, 1})), std::to_string(year)});
    }
    return ticks;
  }
  // Months counted from year 0, so that steps of 2, 3 or 6 start in January.
  const long firstMonth = first.year * 12L + first.month - 1 + (first.day == 1 ? 0 : 1);
  const long lastMonth = last.year * 12L + last.month - 1;
  long step = 1;
  for (const long candidate : {1L, 2L, 3L, 6L}) {
    step = candidate;
    if (lastMonth / step - (firstMonth + step - 1) / step + 1 <= most) break;
  }
  for (long month = (firstMonth + step - 1) / step * step; month <= lastMonth; month += step) {
    const CivilDate date{static_cast<int>(month / 12), static_cast<int>(month % 12) + 1, 1};
    if (static_cast<int>(ticks.size()) >= most) break;
    ticks.push_back({static_cast<double>(DayNumber(date)), MonthText(date)});
  }
  if (ticks.empty() && most > 0) {
    ticks.push_back({static_cast<double>(firstDay), FormatIsoDate(first)});
  }
  return ticks;
}

// Every column after the first as a line against the first.
void FillLines(const Schedule& schedule, ScheduleChartFigures& figures) {
  if (schedule.columns.size() < 2) return;
  figures.linesAxisTitle = schedule.columns.front().title;
  for (std::size_t c = 1; c < schedule.columns.size(); ++c) {
    ChartLine line{schedule.columns[c].title, {}};
    for (const auto& row : schedule.rows) {
      const std::optional<double> x = Figure(row, 0);
      const std::optional<double> y = Figure(row, static_cast<int>(c));
      if (x && y) line.points.push_back({*x, *y});
    }
    figures.lines.push_back(std::move(line));
  }
}

}  // namespace

ScheduleChartFigures ChartFigures(const Schedule& schedule) {
  const ScheduleChart& hints = schedule.chart;
  ScheduleChartFigures figures;
  if (!hints.plots.empty()) {
    const ChartPlot& plot = hints.plots.front();
    figures.balanceTitle = plot.title;
    figures.timeAxisTitle = plot.x.title;
    figures.linesAxisTitle = plot.x.title;
    for (const PlotSeries& series : plot.series) {
      if (series.kind == PlotSeries::Kind::Line)
        figures.lines.push_back({series.name, series.points});
    }
    return figures;
  }
  if (hints.lines) {
    FillLines(schedule, figures);
    return figures;
  }
  if (!hints.series.empty()) {
    figures.dated = hints.seriesDated;
    figures.balanceTitle = hints.seriesTitle;
    figures.timeAxisTitle = figures.dated ? "Date" : hints.row;
    figures.linesAxisTitle = figures.timeAxisTitle;
    figures.lines = hints.series;
    return figures;
  }
  figures.dated = hints.date >= 0;
  figures.balanceTitle = ColumnTitle(schedule, hints.balance);
  figures.timeAxisTitle = figures.dated ? ColumnTitle(schedule, hints.date) : hints.row;
  const long rowsPerYear = hints.rowsPerYear > 0 ? hints.rowsPerYear : 12;
  const bool hasBars = hints.interest >= 0 || hints.principal >= 0;
  std::vector<YearSums> years;
  for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
    const std::vector<std::string>& row = schedule.rows[i];
    double x = static_cast<double>(i + 1);
    long year = static_cast<long>(i) / rowsPerYear;
    if (figures.dated) {
      const std::string* text = Cell(row, hints.date);
      const std::optional<CivilDate> date =
          text != nullptr ? ParseIsoDate(*text) : std::optional<CivilDate>();
      if (!date) continue;
      x = static_cast<double>(DayNumber(*date));
      year = date->year;
    }
    if (const std::optional<double> balance = Figure(row, hints.balance)) {
      figures.balance.push_back({x, *balance});
    }
    if (!hasBars) continue;
    if (years.empty() || years.back().key != year) years.push_back({year, 0, 0});
    years.back().interest += Figure(row, hints.interest).value_or(0);
    years.back().principal += Figure(row, hints.principal).value_or(0);
  }
  FillBars(years, figures.dated, figures);
  NameBars(schedule, figures);
  return figures;
}

bool HasChart(const Schedule& schedule) {
  const ScheduleChart& chart = schedule.chart;
  return chart.lines || !chart.series.empty() || !chart.plots.empty() || chart.balance >= 0 ||
         chart.interest >= 0 || chart.principal >= 0;
}

std::vector<ChartTick> TimeTicks(const ScheduleChartFigures& figures, int most) {
  std::optional<double> low, high;
  const auto span = [&](const std::vector<ChartPoint>& points) {
    for (const ChartPoint& point : points) {
      low = std::min(low.value_or(point.x), point.x);
      high = std::max(high.value_or(point.x), point.x);
    }
  };
  span(figures.balance);
  for (const ChartLine& line : figures.lines) span(line.points);
  if (!low || most < 1) return {};
  if (!figures.dated) return RowTicks(*high, most);
  return DateTicks(static_cast<long>(*low), static_cast<long>(*high), most);
}

std::vector<ChartTick> BarTicks(const ScheduleChartFigures& figures, int most) {
  std::vector<ChartTick> ticks;
  if (figures.bars.empty() || most < 1) return ticks;
  const std::size_t step = (figures.bars.size() + most - 1) / static_cast<std::size_t>(most);
  for (std::size_t i = 0; i < figures.bars.size(); i += step) {
    ticks.push_back({static_cast<double>(i), figures.bars[i].label});
  }
  return ticks;
}

namespace {

// The smallest step of 1, 2 or 5 × 10^k not below `least` (> 0).
double RoundStepAtLeast(double least) {
  double magnitude = std::pow(10.0, std::floor(std::log10(least)));
  for (;; magnitude *= 10) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      if (factor * magnitude >= least * (1 - 1e-12)) return factor * magnitude;
    }
  }
}

std::string TickLabel(double at, double step) {
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, at);
  std::string label = text;
  // -0 and -0.0 are zero.
  if (label.front() == '-' && label.find_first_not_of("-0.") == std::string::npos)
    label.erase(0, 1);
  return label;
}

}  // namespace

PlotAxis RoundedAxis(std::string title, double low, double high, int about) {
  PlotAxis axis{std::move(title)};
  if (!std::isfinite(low) || !std::isfinite(high)) {
    if (std::isfinite(low))
      high = low;
    else if (std::isfinite(high))
      low = high;
    else
      return axis;
  }
  if (high < low) std::swap(low, high);
  if (high == low) {
    const double around = low == 0 ? 1 : std::abs(low) / 10;
    low -= around;
    high += around;
  }
  // Past a double's range a step of its own cannot be taken: keep the span.
  const double span = high - low;
  if (!std::isfinite(span) || span < std::abs(high) * 1e-12) {
    axis.low = low;
    axis.high = high;
    return axis;
  }
  const double step = RoundStepAtLeast(span / std::max(1, about));
  axis.low = std::floor(low / step) * step;
  axis.high = std::ceil(high / step) * step;
  if (axis.low == 0) axis.low = 0;  // never -0
  return axis;
}

namespace {

// The room kept between a dot (a marker, a data point) and the end of its
// axis, as a share of the axis: a dot drawn on the end would be cut in half.
// A share of a few percent holds a dot's radius in any plot a screen or a
// page gives; a whole step of room would waste a seventh of the plot.
constexpr double kDotRoom = 0.04;

// A figure where the axis draws it: its logarithm on a logarithmic axis.
double Drawn(const PlotAxis& axis, double value) {
  return axis.logarithmic ? std::log10(value) : value;
}
double FromDrawn(const PlotAxis& axis, double drawn) {
  return axis.logarithmic ? std::pow(10.0, drawn) : drawn;
}

// The lowest and highest figure drawn on an axis.
struct Extent {
  double low = INFINITY;
  double high = -INFINITY;
  void take(const PlotAxis& axis, double value) {
    const double drawn = Drawn(axis, value);
    if (!std::isfinite(drawn)) return;
    low = std::min(low, drawn);
    high = std::max(high, drawn);
  }
  bool empty() const { return low > high; }
};

// The axis over everything drawn on it, then moved out where a dot lies
// closer to an end than the room it needs.
void FitAxis(PlotAxis& axis, const Extent& all, const Extent& dots) {
  if (axis.dated) {
    // Dates widen by whole days only.
    axis.low = all.empty() ? 0 : std::floor(all.low) - 1;
    axis.high = all.empty() ? 1 : std::ceil(all.high) + 1;
  } else if (axis.logarithmic) {
    // Whole powers of ten, at least one apart.
    const double low = all.empty() ? 0 : std::floor(all.low);
    const double high = all.empty() ? 1 : std::max(std::ceil(all.high), low + 1);
    axis.low = std::pow(10.0, low);
    axis.high = std::pow(10.0, high);
  } else {
    const PlotAxis rounded =
        RoundedAxis({}, all.empty() ? NAN : all.low, all.empty() ? NAN : all.high);
    axis.low = rounded.low;
    axis.high = rounded.high;
  }
  if (dots.empty()) return;
  const double low = Drawn(axis, axis.low), high = Drawn(axis, axis.high);
  const double room = (high - low) * kDotRoom;
  if (dots.low - low < room) {
    axis.low = FromDrawn(axis, dots.low - room);
    if (axis.dated) axis.low = std::floor(axis.low);
  }
  if (high - dots.high < room) {
    axis.high = FromDrawn(axis, dots.high + room);
    if (axis.dated) axis.high = std::ceil(axis.high);
  }
}

}  // namespace

void FitPlotAxes(ChartPlot& plot) {
  Extent xAll, yAll, xDots, yDots;
  const auto take = [&](double x, double y, bool dot) {
    xAll.take(plot.x, x);
    yAll.take(plot.y, y);
    if (dot) {
      xDots.take(plot.x, x);
      yDots.take(plot.y, y);
    }
  };
  for (const PlotSeries& series : plot.series) {
    const bool bars = series.kind == PlotSeries::Kind::Bars;
    const bool dots = series.kind == PlotSeries::Kind::Scatter;
    for (const ChartPoint& point : series.points) {
      // A dot drawn where a figure of the other axis cannot be keeps no room.
      const bool drawn =
          std::isfinite(Drawn(plot.x, point.x)) && std::isfinite(Drawn(plot.y, point.y));
      take(point.x, point.y, dots && drawn);
      if (bars) {
        take(point.x - series.barWidth / 2, 0, false);
        take(point.x + series.barWidth / 2, 0, false);
      }
    }
  }
  for (const PlotMarker& marker : plot.markers) {
    const bool drawn =
        std::isfinite(Drawn(plot.x, marker.at.x)) && std::isfinite(Drawn(plot.y, marker.at.y));
    take(marker.at.x, marker.at.y, drawn);
  }
  if (!plot.stack.empty()) {
    double sum = 0;
    for (const StackPart& part : plot.stack) sum += part.value;
    take(0, 0, false);
    take(1, sum, false);
  }
  FitAxis(plot.x, xAll, xDots);
  FitAxis(plot.y, yAll, yDots);
}

namespace {

// The powers of ten on a logarithmic axis, every k-th from 1 for the
// smallest k that keeps to `most`.
std::vector<ChartTick> DecadeTicks(const PlotAxis& axis, int most) {
  std::vector<ChartTick> ticks;
  if (!(axis.low > 0)) return ticks;
  const double first = std::ceil(std::log10(axis.low) - 1e-9);
  const double last = std::floor(std::log10(axis.high) + 1e-9);
  if (!(first <= last) || last - first > 1000) return ticks;
  const double every = std::ceil((last - first + 1) / most);
  for (double k = std::ceil(first / every) * every; k <= last; k += every) {
    const double at = std::pow(10.0, k);
    ticks.push_back({at, TickLabel(at, at)});
  }
  return ticks;
}

}  // namespace

std::vector<ChartTick> PlotTicks(const PlotAxis& axis, int most) {
  std::vector<ChartTick> ticks;
  const double span = axis.high - axis.low;
  if (most < 1 || !(span > 0) || !std::isfinite(span)) return ticks;
  if (axis.dated) {
    return DateTicks(static_cast<long>(std::ceil(axis.low)),
                     static_cast<long>(std::floor(axis.high)), most);
  }
  if (axis.logarithmic) return DecadeTicks(axis, most);
  // The count of multiples in a span at most one step longer than `span / step`
  // stays within `most` + 1; the last check keeps it to `most`.
  double step = RoundStepAtLeast(std::max(span / most, axis.wholeNumbers ? 1.0 : 0.0));
  const auto first = [&] { return std::ceil(axis.low / step - 1e-9); };
  const auto last = [&] { return std::floor(axis.high / step + 1e-9); };
  while (last() - first() + 1 > most) step = RoundStepAtLeast(step * 1.5);
  for (double k = first(); k <= last(); ++k) {
    const double at = k * step;
    ticks.push_back({at == 0 ? 0.0 : at, TickLabel(at, step)});
  }
  return ticks;
}

}  // namespace vertora
