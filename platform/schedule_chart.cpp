/*
 * Turns a schedule's text cells into chart figures and builds Qt Charts from them, for the window
 * and for export. ChartData reads the row texts once into balance points and per-year sums;
 * BalanceChart and YearlyChart turn that data into two charts, while LinesChart reads a what-if
 * table directly. ApplyChartStyle must run after a chart is built, since it colours only the axes
 * and series it finds there. RenderScheduleChart lays the charts out at a fixed width in a
 * throwaway scene and scales that onto any painter, which ScheduleChartImage and ScheduleChartSvg
 * point at an image or an SVG buffer.
 */
#include "platform/schedule_chart.h"

#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QDate>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "finance/calendar.h"

namespace vertora {
namespace {

// The width the charts are laid out at before they are scaled to their
// target, so that text keeps its size against the plot on any target.
constexpr qreal kLayoutWidth = 640;
// Most labels YearlyChart puts under its bars; with 23 bars the step is 3, giving labels on bars
// 0, 3, …, 21.
constexpr qsizetype kMaxYearLabels = 10;
// Object names that ApplyChartStyle matches to pick a colour, so the names set on series and bar
// sets must stay equal to these.
constexpr char kInterestSet[] = "interest";
constexpr char kWhatIfLine[] = "what-if";
constexpr char kPrincipalSet[] = "principal";

// The figure in a cell: a finite number written in full, or nothing.
std::optional<double> Figure(const std::vector<std::string>& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return std::nullopt;
  const std::string& text = row[static_cast<std::size_t>(column)];
  double value = 0;
  // from_chars must consume the whole text, so "1,234" or " 5" give no figure; "inf" and "nan"
  // parse but are dropped by the finiteness check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Null for a column outside the row; otherwise whatever ParseIsoDate makes of the cell.
std::optional<CivilDate> Date(const std::vector<std::string>& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return std::nullopt;
  return ParseIsoDate(row[static_cast<std::size_t>(column)]);
}

// Empty for a negative hint, which is how a missing chart column is marked.
QString ColumnTitle(const Schedule& schedule, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= schedule.columns.size()) return {};
  return QString::fromStdString(schedule.columns[static_cast<std::size_t>(column)].title);
}

// A year's interest and principal; `key` is the calendar year, or the
// year's index when undated.
struct YearSums {
  // Undated, row 25 with 12 rows per year has key 2 and is labelled "3".
  long key = 0;
  double interest = 0;
  double principal = 0;
};

// Consecutive years merged into spans, so that no more than kMaxBars bars
// are drawn.
void FillBars(const std::vector<YearSums>& years, bool dated, ScheduleChartData& data) {
  const auto label = [dated](long key) { return QString::number(dated ? key : key + 1); };
  // Years per bar, rounded up: 45 years give span 2 and 23 bars, the last holding only year 45;
  // with no years span is 0 and the loop never runs.
  const std::size_t span = (years.size() + kMaxBars - 1) / kMaxBars;
  for (std::size_t first = 0; first < years.size(); first += span) {
    const std::size_t last = std::min(first + span, years.size()) - 1;
    double interest = 0;
    double principal = 0;
    for (std::size_t i = first; i <= last; ++i) {
      interest += years[i].interest;
      principal += years[i].principal;
    }
    // A single year shows its own label; a span joins its first and last labels with an en dash.
    data.bars << (first == last ? label(years[first].key)
                                : label(years[first].key) + u'\u2013' + label(years[last].key));
    data.interest << interest;
    data.principal << principal;
  }
}

// Labels show whole numbers, with no decimals.
QValueAxis* FigureAxis() {
  auto* axis = new QValueAxis;
  axis->setLabelFormat(QStringLiteral("%.0f"));
  return axis;
}

// The axis from zero (or the lowest figure below it) to the highest figure,
// in round numbers; 0 to 1 when all figures are zero or there are none.
void FitFigures(QValueAxis& axis, const QList<qreal>& figures) {
  // Starting both at zero keeps zero inside the range, so the axis starts at 0 unless some figure
  // is negative: figures -50 and 200 give -50 to 200 before rounding.
  qreal lowest = 0;
  qreal highest = 0;
  for (const qreal figure : figures) {
    lowest = std::min(lowest, figure);
    highest = std::max(highest, figure);
  }
  // An empty or all-zero list gives 0 to 1, so the axis never has a zero-width range.
  axis.setRange(lowest, highest > lowest ? highest : lowest + 1);
  axis.applyNiceNumbers();
}

}  // namespace

ScheduleChartData ChartData(const Schedule& schedule) {
  const ScheduleChart& hints = schedule.chart;
  ScheduleChartData data;
  // A negative column index means the schedule has no such column.
  data.dated = hints.date >= 0;
  // Undated schedules group rows into years by this count, 12 unless the hint is positive.
  const int rowsPerYear = hints.rowsPerYear > 0 ? hints.rowsPerYear : 12;
  const bool hasBars = hints.interest >= 0 || hints.principal >= 0;
  std::vector<YearSums> years;
  for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
    const std::vector<std::string>& row = schedule.rows[i];
    double x = static_cast<double>(i + 1);
    // Integer division puts rows 0–11 in year 0 and rows 12–23 in year 1 with the default count.
    long year = static_cast<long>(i) / rowsPerYear;
    if (data.dated) {
      const std::optional<CivilDate> date = Date(row, hints.date);
      // A dated row without a date is left out of both the line and the bars.
      if (!date) continue;
      // Local midnight, which the date axis labels as that day.
      x = static_cast<double>(
          QDate(date->year, date->month, date->day).startOfDay().toMSecsSinceEpoch());
      year = date->year;
    }
    if (const std::optional<double> balance = Figure(row, hints.balance)) {
      data.balance << QPointF(x, *balance);
    }
    // Without interest or principal columns no years are collected, so FillBars adds no bars.
    if (!hasBars) continue;
    // Only consecutive rows with the same key are summed together; a key seen again after another
    // key starts a new entry.
    if (years.empty() || years.back().key != year) years.push_back({year, 0, 0});
    years.back().interest += Figure(row, hints.interest).value_or(0);
    years.back().principal += Figure(row, hints.principal).value_or(0);
  }
  FillBars(years, data.dated, data);
  return data;
}

bool HasChart(const Schedule& schedule) {
  const ScheduleChart& chart = schedule.chart;
  return chart.lines || chart.balance >= 0 || chart.interest >= 0 || chart.principal >= 0;
}

ChartStyle ChartStyle::FromPalette(const QPalette& palette) {
  // Palettes with a window lightness below 128 of 255 count as dark.
  const bool dark = palette.color(QPalette::Window).lightness() < 128;
  if (!dark) {
    ChartStyle style = ForPaper();
    style.background = palette.color(QPalette::Base);
    style.text = palette.color(QPalette::Text);
    style.grid = palette.color(QPalette::Midlight);
    return style;
  }
  // On dark palettes the grid is the text colour at about a quarter opacity, and the series take
  // fixed light colours.
  QColor grid = palette.color(QPalette::Text);
  grid.setAlpha(60);
  return {palette.color(QPalette::Base), palette.color(QPalette::Text), grid,
          QColor(0x6e, 0xa8, 0xfe),      QColor(0xff, 0xb0, 0x60),      QColor(0x5f, 0xd0, 0x8c)};
}

ChartStyle ChartStyle::ForPaper() {
  return {Qt::white,
          Qt::black,
          QColor(0xc8, 0xc8, 0xc8),
          QColor(0x1f, 0x5f, 0xbf),
          QColor(0xd9, 0x82, 0x2b),
          QColor(0x2e, 0x9e, 0x5b)};
}

std::unique_ptr<QChart> BalanceChart(const Schedule& schedule, const ScheduleChartData& data) {
  auto chart = std::make_unique<QChart>();
  const QString title = ColumnTitle(schedule, schedule.chart.balance);
  chart->setTitle(title);
  chart->legend()->hide();
  // With no balance column the chart is returned titled with an empty string and without series or
  // axes.
  if (schedule.chart.balance < 0) return chart;

  auto* series = new QLineSeries;
  series->setName(title);
  series->replace(data.balance);
  chart->addSeries(series);
  QAbstractAxis* time = nullptr;
  if (data.dated) {
    auto* dates = new QDateTimeAxis;
    dates->setFormat(QStringLiteral("yyyy"));
    dates->setTickCount(7);
    dates->setTitleText(ColumnTitle(schedule, schedule.chart.date));
    time = dates;
  } else {
    auto* payments = new QValueAxis;
    payments->setLabelFormat(QStringLiteral("%d"));
    payments->setTitleText(QStringLiteral("Payment"));
    time = payments;
  }
  QValueAxis* figures = FigureAxis();
  chart->addAxis(time, Qt::AlignBottom);
  chart->addAxis(figures, Qt::AlignLeft);
  // Qt requires the series and both axes to be in the chart before they are attached, hence this
  // order after addSeries and addAxis.
  series->attachAxis(time);
  series->attachAxis(figures);
  // Undated, the axis runs from payment 1 to the last plotted payment's number.
  if (!data.dated && data.balance.size() > 1) {
    static_cast<QValueAxis*>(time)->setRange(1, data.balance.back().x());
  }
  QList<qreal> balances;
  for (const QPointF& point : data.balance) balances << point.y();
  FitFigures(*figures, balances);
  return chart;
}

std::unique_ptr<QChart> YearlyChart(const Schedule& schedule, const ScheduleChartData& data) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(data.dated
                      ? QStringLiteral("Paid per year")
                      : QStringLiteral("Paid per %1 payments")
                            .arg(schedule.chart.rowsPerYear > 0 ? schedule.chart.rowsPerYear : 12));
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* series = new QStackedBarSeries;
  const auto addSet = [&](int column, const char* name, const QList<qreal>& values) {
    if (column < 0) return;
    auto* set = new QBarSet(ColumnTitle(schedule, column));
    // ApplyChartStyle picks the set's colour by this name.
    set->setObjectName(QString::fromLatin1(name));
    set->append(values);
    series->append(set);
  };
  addSet(schedule.chart.interest, kInterestSet, data.interest);
  addSet(schedule.chart.principal, kPrincipalSet, data.principal);
  // The series was never handed to the chart, so it is still ours to delete.
  if (series->count() == 0) {
    delete series;
    return chart;
  }
  chart->addSeries(series);
  // Bar i stands at x = i. A label on every bar would crowd the axis, so
  // every few bars get one, standing under the bar it names.
  auto* years = new QCategoryAxis;
  years->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  years->setStartValue(-0.5);
  // With the start at -0.5, bar i is centred on i; the 0.5 floor keeps the range non-empty when
  // there are no bars.
  years->setRange(-0.5, std::max(0.5, qreal(data.bars.size()) - 0.5));
  years->setGridLineVisible(false);
  const qsizetype step =
      std::max<qsizetype>(1, (data.bars.size() + kMaxYearLabels - 1) / kMaxYearLabels);
  for (qsizetype i = 0; i < data.bars.size(); i += step) years->append(data.bars[i], qreal(i));
  QValueAxis* figures = FigureAxis();
  chart->addAxis(years, Qt::AlignBottom);
  chart->addAxis(figures, Qt::AlignLeft);
  series->attachAxis(years);
  series->attachAxis(figures);
  QList<qreal> sums;  // each bar's height
  // FillBars appends to interest and principal together, so both have one entry per bar.
  for (qsizetype i = 0; i < data.bars.size(); ++i) sums << data.interest[i] + data.principal[i];
  FitFigures(*figures, sums);
  return chart;
}

void ApplyChartStyle(QChart& chart, const ChartStyle& style) {
  chart.setBackgroundBrush(style.background);
  chart.setBackgroundPen(Qt::NoPen);
  chart.setTitleBrush(style.text);
  chart.legend()->setLabelColor(style.text);
  for (QAbstractAxis* axis : chart.axes()) {
    axis->setLabelsColor(style.text);
    axis->setTitleBrush(style.text);
    axis->setGridLineColor(style.grid);
    axis->setLinePenColor(style.grid);
  }
  for (QAbstractSeries* series : chart.series()) {
    if (auto* line = qobject_cast<QLineSeries*>(series)) {
      // What-if lines keep the chart theme's colours, one per line.
      if (line->objectName() == kWhatIfLine) {
        line->setPen(QPen(line->pen().color(), 2));
        continue;
      }
      line->setPen(QPen(style.balance, 2));
    } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
      for (QBarSet* set : bars->barSets()) {
        // Any set not named as interest takes the principal colour.
        const QColor color = set->objectName() == kInterestSet ? style.interest : style.principal;
        set->setColor(color);
        set->setBorderColor(color);
      }
    }
  }
}

std::unique_ptr<QChart> LinesChart(const Schedule& schedule) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(QString::fromStdString(schedule.title));
  // A lines chart needs an x column and at least one y column; fewer gives a titled chart without
  // axes.
  if (schedule.columns.size() < 2) return chart;
  auto* across = new QValueAxis;
  across->setTitleText(QString::fromStdString(schedule.columns.front().title));
  QValueAxis* figures = FigureAxis();
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(figures, Qt::AlignLeft);
  QList<qreal> xs;
  QList<qreal> ys;
  for (std::size_t c = 1; c < schedule.columns.size(); ++c) {
    auto* series = new QLineSeries;
    series->setObjectName(kWhatIfLine);
    series->setName(QString::fromStdString(schedule.columns[c].title));
    for (const auto& row : schedule.rows) {
      const std::optional<double> x = Figure(row, 0);
      const std::optional<double> y = Figure(row, static_cast<int>(c));
      // A row is skipped for this line only when its x or this column's cell is no figure, so
      // lines may have different points.
      if (!x || !y) continue;
      series->append(*x, *y);
      xs << *x;
      ys << *y;
    }
    chart->addSeries(series);
    series->attachAxis(across);
    series->attachAxis(figures);
  }
  // xs gathers points from every line, so all lines share one horizontal range; a single x value
  // gets a range one unit wide.
  if (!xs.isEmpty()) {
    const auto [low, high] = std::minmax_element(xs.begin(), xs.end());
    across->setRange(*low, *high > *low ? *high : *low + 1);
  }
  FitFigures(*figures, ys);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

void RenderScheduleChart(QPainter& painter, const QRectF& target, const Schedule& schedule,
                         const ChartStyle& style) {
  if (target.isEmpty()) return;
  // The layout keeps the target's aspect ratio at a fixed width: a 1280×960 target gives a 640×480
  // layout drawn at twice the size. The empty check above also keeps the width from being zero
  // here.
  const QSizeF layout(kLayoutWidth, kLayoutWidth * target.height() / target.width());
  QGraphicsScene scene(QRectF(QPointF(), layout));
  if (schedule.chart.lines) {
    std::unique_ptr<QChart> chart = LinesChart(schedule);
    ApplyChartStyle(*chart, style);
    chart->setGeometry(QRectF(QPointF(), layout));
    // Activating the layout places the title, legend and plot inside the new geometry before the
    // scene is drawn.
    chart->layout()->activate();
    scene.addItem(chart.release());
    scene.render(&painter, target, scene.sceneRect());
    return;
  }
  const ScheduleChartData data = ChartData(schedule);
  // Balance takes the top half of the layout, bars the bottom half.
  const QRectF halves[] = {QRectF(0, 0, layout.width(), layout.height() / 2),
                           QRectF(0, layout.height() / 2, layout.width(), layout.height() / 2)};
  std::unique_ptr<QChart> charts[] = {BalanceChart(schedule, data), YearlyChart(schedule, data)};
  for (int i = 0; i < 2; ++i) {
    ApplyChartStyle(*charts[i], style);
    charts[i]->setGeometry(halves[i]);
    charts[i]->layout()->activate();
    scene.addItem(charts[i].release());  // the scene owns it from now on
  }
  scene.render(&painter, target, scene.sceneRect());
}

QImage ScheduleChartImage(const Schedule& schedule, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new image's pixels are not initialised, so it is filled white before the charts are drawn
  // over it.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  RenderScheduleChart(painter, QRectF(QPointF(), size), schedule, ChartStyle::ForPaper());
  return image;
}

QByteArray ScheduleChartSvg(const Schedule& schedule, QSize size) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  // A view box equal to the size makes one SVG unit match one layout pixel of the target.
  svg.setViewBox(QRect(QPoint(), size));
  svg.setTitle(QString::fromStdString(schedule.title));
  QPainter painter(&svg);
  RenderScheduleChart(painter, QRectF(QPointF(), size), schedule, ChartStyle::ForPaper());
  // Ending the painter finishes the SVG output into the buffer before its bytes are returned.
  painter.end();
  return buffer.data();
}

}  // namespace vertora
