// The chart of a schedule, drawn by Qt Charts from the figures of
// forms/chart_figures.h: the balance as a line, and the interest and
// principal paid per year as stacked bars. The labels of the horizontal
// axes and the ticks of the figures are chosen for the room the plot has in
// the chart's font, so that none is cut short.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

#include "forms/chart_figures.h"
#include "forms/schedule.h"

class QChart;
class QPainter;

namespace vertora {

// Colours of a chart: the window's palette on screen, black on white on paper.
struct ChartStyle {
  QColor background;
  QColor text;
  QColor grid;
  QColor balance;
  QColor interest;
  QColor principal;

  static ChartStyle FromPalette(const QPalette& palette);
  static ChartStyle ForPaper();
};

// A line of any length as at most two points a column of any screen: the
// lowest and the highest of each run of neighbouring points, in order.
QList<QPointF> DrawnPoints(const std::vector<ChartPoint>& points);

// The two charts, built anew in `font`; each is empty of series when the
// schedule has no column for it. Their labels follow the plot's size. The
// line chart draws the lines a schedule carries whole in place of the
// balance, one each, named in a legend.
std::unique_ptr<QChart> BalanceChart(const ScheduleChartFigures& figures, const QFont& font);
std::unique_ptr<QChart> YearlyChart(const ScheduleChartFigures& figures, const QFont& font);
// A what-if table's chart: one line per column after the first, against the first.
std::unique_ptr<QChart> LinesChart(const ScheduleChartFigures& figures, const QFont& font);
// Colours a chart built above.
void ApplyChartStyle(QChart& chart, const ChartStyle& style);
// What every chart colours alike: background, title, legend and axes.
void ApplyFrameStyle(QChart& chart, const ChartStyle& style);
// What every chart sets in `font` alike: the title (bold), legend and axes.
void SetFrameFonts(QChart& chart, const QFont& font);
// Sets the chart's texts in `font` (titles bold) and fits the labels again.
void ApplyChartFont(QChart& chart, const QFont& font);

// The charts a schedule shows, top to bottom, each with the name assistive
// technology reads: a what-if table's lines; the lines a schedule carries
// whole; or the balance above the bars per year. None without a chart.
struct NamedChart {
  std::unique_ptr<QChart> chart;
  QString name;
};
std::vector<NamedChart> ScheduleCharts(const Schedule& schedule, const QFont& font);

// The schedule's charts, one above the other, drawn into `target`.
void RenderScheduleChart(QPainter& painter, const QRectF& target, const Schedule& schedule,
                         const ChartStyle& style);
// The same as a picture, and as an SVG document, for paper.
QImage ScheduleChartImage(const Schedule& schedule, QSize size);
QByteArray ScheduleChartSvg(const Schedule& schedule, QSize size);

}  // namespace vertora
