// The chart of a schedule, drawn by Qt Charts: the balance as a line over
// the payments (over dates when the schedule is dated), and the interest
// and principal paid per year as stacked bars.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QStringList>
#include <memory>

#include "forms/schedule.h"

class QChart;
class QPainter;

namespace vertora {

// The figures the chart draws, read from the schedule's texts. Rows whose
// figure is no finite number (or, when dated, whose date is no date) are
// left out.
struct ScheduleChartData {
  bool dated = false;
  // x: the payment's number from 1, or when dated the local midnight of its
  // date in milliseconds since the epoch; y: the balance.
  QList<QPointF> balance;
  // One bar per year, or per span of years when there are more than
  // kMaxBars years: "2027", "2027–2031"; undated "1", "1–5".
  QStringList bars;
  QList<qreal> interest;
  QList<qreal> principal;
};
inline constexpr int kMaxBars = 40;
ScheduleChartData ChartData(const Schedule& schedule);

// Whether the schedule names a column for the chart to draw.
bool HasChart(const Schedule& schedule);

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

// The two charts, built anew; each is empty of series when the schedule
// has no column for it.
std::unique_ptr<QChart> BalanceChart(const Schedule& schedule, const ScheduleChartData& data);
std::unique_ptr<QChart> YearlyChart(const Schedule& schedule, const ScheduleChartData& data);
// A what-if table's chart: one line per column after the first, against the first.
std::unique_ptr<QChart> LinesChart(const Schedule& schedule);
// Colours a chart built above.
void ApplyChartStyle(QChart& chart, const ChartStyle& style);

// Both charts, balance above and bars below, drawn into `target`.
void RenderScheduleChart(QPainter& painter, const QRectF& target, const Schedule& schedule,
                         const ChartStyle& style);
// The same as a picture, and as an SVG document, for paper.
QImage ScheduleChartImage(const Schedule& schedule, QSize size);
QByteArray ScheduleChartSvg(const Schedule& schedule, QSize size);

}  // namespace vertora
