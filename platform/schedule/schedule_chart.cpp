#include "platform/schedule/schedule_chart.h"

#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/schedule/plot_chart.h"

namespace vertora {
namespace {

// The width the charts are laid out at before they are scaled to their
// target, so that text keeps its size against the plot on any target.
constexpr qreal kLayoutWidth = 640;
constexpr int kMostTicks = 40;
// Qt Charts keeps this much room on each side of a label and cuts the
// label short when the rest of its share of the axis is narrower.
constexpr qreal kLabelPadding = 4;
constexpr char kInterestSet[] = "interest";
constexpr char kPrincipalSet[] = "principal";
// Lines drawn together keep the chart theme's colours, one each.
constexpr char kOneOfManyLines[] = "one-of-many";

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// The width a label takes as Qt Charts measures it: in a text document
// with its margin on either side, and a little to spare.
qreal LabelWidth(const QFontMetricsF& metrics, const QString& label) {
  constexpr qreal kDocumentMargin = 4;
  return metrics.boundingRect(label).width() + 2 * kDocumentMargin + 2;
}

// The smallest step of 1, 2 or 5 × 10^k that covers `span` in at most
// `intervals` steps.
double RoundStep(double span, int intervals) {
  if (!(span > 0) || intervals < 1) return 1;
  double magnitude = std::pow(10.0, std::floor(std::log10(span / intervals)));
  for (;; magnitude *= 10) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      if (span / (factor * magnitude) <= intervals + 1e-9) return factor * magnitude;
    }
  }
}

// Chooses the labels of a chart's axes again whenever its plot area
// changes size: as many ticks on the horizontal axis as its width holds
// without cutting a label short, at round places that lie inside the
// plot, and as many figures on the vertical axis as its height holds.
class LabelFitter : public QObject {
 public:
  using Ticks = std::function<std::vector<ChartTick>(int most)>;

  LabelFitter(QChart& chart, QCategoryAxis& across, Ticks ticks, QValueAxis& figures,
              QList<qreal> values)
      : QObject(&chart),
        chart_(chart),
        across_(across),
        ticks_(std::move(ticks)),
        figures_(figures),
        values_(std::move(values)) {
    connect(&chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) { fit(plot); });
  }

  void fit(const QRectF& plot, bool always = false) {
    // Before its first layout a chart's plot area is not yet set.
    const bool laidOut = std::isfinite(plot.width()) && std::isfinite(plot.height()) &&
                         plot.width() >= 1 && plot.height() >= 1 && plot.width() < 1e6 &&
                         plot.height() < 1e6;
    if (!laidOut) return;
    const QSize size = plot.size().toSize();
    if (!always && size == fitted_) return;
    fitted_ = size;
    fitAcross(plot.width());
    fitFigures(plot.height());
  }
  void refit() { fit(chart_.plotArea(), true); }

 private:
  void fitAcross(qreal width) {
    const QFontMetricsF metrics(across_.labelsFont());
    const qreal low = across_.min();
    const qreal span = across_.max() - low;
    const qreal spare = 2 * kLabelPadding + metrics.averageCharWidth();
    std::vector<ChartTick> shown;
    for (int most = kMostTicks; most >= 1 && width > 0 && span > 0;) {
      const std::vector<ChartTick> ticks = ticks_(most);
      shown.clear();
      qreal widest = 0;
      for (const ChartTick& tick : ticks) {
        const qreal labelWidth = LabelWidth(metrics, Text(tick.label));
        const qreal x = (tick.at - low) / span * width;
        // A label standing out of the plot would be hidden or clipped.
        if (tick.at <= low || x - labelWidth / 2 < 0 || x + labelWidth / 2 > width) continue;
        shown.push_back(tick);
        widest = std::max(widest, labelWidth);
      }
      // Qt Charts gives each label an equal share of the axis.
      if ((widest + spare) * qreal(shown.size() + 1) <= width) break;
      most = std::min<int>(most, int(ticks.size())) - 1;
      shown.clear();
    }
    for (const QString& label : across_.categoriesLabels()) across_.remove(label);
    for (const ChartTick& tick : shown) across_.append(Text(tick.label), tick.at);
  }

  void fitFigures(qreal height) {
    qreal lowest = 0;
    qreal highest = 0;
    for (const qreal value : values_) {
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    if (!(highest > lowest)) highest = lowest + 1;
    const qreal line = QFontMetricsF(figures_.labelsFont()).height() + 2 * kLabelPadding + 2;
    // Qt Charts gives each figure an equal share of the height.
    const int most = std::clamp(int(height / line), 2, 11);
    const double step = RoundStep(highest - lowest, most - 1);
    const double bottom = std::floor(lowest / step) * step;
    const double top = std::ceil(highest / step) * step;
    const int decimals = std::max(0, -int(std::floor(std::log10(step))));
    figures_.setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    figures_.setRange(bottom, top);
    figures_.setTickCount(int(std::lround((top - bottom) / step)) + 1);
  }

  QChart& chart_;
  QCategoryAxis& across_;
  Ticks ticks_;
  QValueAxis& figures_;
  QList<qreal> values_;
  QSize fitted_;
};

// The axes of a chart with `series` over `range` across: a category axis
// whose labels the fitter chooses, and the figures up the side.
void AddAxes(QChart& chart, const QList<QAbstractSeries*>& series, const QString& acrossTitle,
             qreal low, qreal high, LabelFitter::Ticks ticks, QList<qreal> values) {
  auto* across = new QCategoryAxis;
  across->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  across->setTitleText(acrossTitle);
  across->setRange(low, high);
  across->setStartValue(low);
  auto* figures = new QValueAxis;
  chart.addAxis(across, Qt::AlignBottom);
  chart.addAxis(figures, Qt::AlignLeft);
  for (QAbstractSeries* one : series) {
    one->attachAxis(across);
    one->attachAxis(figures);
  }
  new LabelFitter(chart, *across, std::move(ticks), *figures, std::move(values));
}

}  // namespace

void SetFrameFonts(QChart& chart, const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  chart.setTitleFont(bold);
  chart.legend()->setFont(font);
  for (QAbstractAxis* axis : chart.axes()) {
    axis->setLabelsFont(font);
    axis->setTitleFont(font);
  }
}

namespace {

void Refit(QChart& chart) {
  if (IsPlotChart(chart)) {
    RefitPlotChart(chart);
    return;
  }
  // LabelFitter has no meta-object of its own, so qobject_cast cannot tell it.
  for (QObject* child : chart.children()) {
    if (auto* fitter = dynamic_cast<LabelFitter*>(child)) fitter->refit();
  }
}

}  // namespace

// More columns than any screen gives a plot: a line of more points than
// this draws no detail the eye could see, only the time and memory it costs.
constexpr std::size_t kMostColumns = 4096;

// A line of any length as at most two points a column: the lowest and the
// highest of each run of neighbouring points, in their order, so that every
// peak and trough stays where it was.
QList<QPointF> DrawnPoints(const std::vector<ChartPoint>& points) {
  QList<QPointF> drawn;
  if (points.size() <= 2 * kMostColumns) {
    drawn.reserve(static_cast<qsizetype>(points.size()));
    for (const ChartPoint& point : points) drawn << QPointF(point.x, point.y);
    return drawn;
  }
  drawn.reserve(2 * kMostColumns + 2);
  const auto add = [&drawn](const ChartPoint& point) {
    if (drawn.isEmpty() || drawn.back() != QPointF(point.x, point.y)) {
      drawn << QPointF(point.x, point.y);
    }
  };
  add(points.front());  // the ends keep the line's span
  const std::size_t run = (points.size() + kMostColumns - 1) / kMostColumns;
  for (std::size_t first = 0; first < points.size(); first += run) {
    const auto begin = points.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end =
        points.begin() + static_cast<std::ptrdiff_t>(std::min(first + run, points.size()));
    const auto [low, high] = std::minmax_element(
        begin, end, [](const ChartPoint& a, const ChartPoint& b) { return a.y < b.y; });
    const auto firstOfTwo = std::min(low, high);
    const auto secondOfTwo = std::max(low, high);
    add(*firstOfTwo);
    add(*secondOfTwo);
  }
  add(points.back());
  return drawn;
}

ChartStyle ChartStyle::FromPalette(const QPalette& palette) {
  const bool dark = palette.color(QPalette::Window).lightness() < 128;
  if (!dark) {
    ChartStyle style = ForPaper();
    style.background = palette.color(QPalette::Base);
    style.text = palette.color(QPalette::Text);
    style.grid = palette.color(QPalette::Midlight);
    return style;
  }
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

std::unique_ptr<QChart> BalanceChart(const ScheduleChartFigures& figures, const QFont& font) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(Text(figures.balanceTitle));
  // The balance alone, or the lines the schedule carries whole, each named.
  std::vector<ChartLine> lines = figures.lines;
  if (lines.empty() && !figures.balanceTitle.empty()) {
    lines.push_back({figures.balanceTitle, figures.balance});
  }
  if (figures.lines.empty()) {
    chart->legend()->hide();
  } else {
    chart->legend()->setAlignment(Qt::AlignBottom);
  }
  QList<QAbstractSeries*> series;
  QList<qreal> figuresUp;
  qreal low = 0;
  qreal high = 0;
  bool any = false;
  for (const ChartLine& line : lines) {
    auto* drawn = new QLineSeries;
    drawn->setName(Text(line.name));
    if (!figures.lines.empty()) drawn->setObjectName(kOneOfManyLines);
    const QList<QPointF> points = DrawnPoints(line.points);
    for (const QPointF& point : points) {
      figuresUp << point.y();
      low = any ? std::min(low, point.x()) : point.x();
      high = any ? std::max(high, point.x()) : point.x();
      any = true;
    }
    drawn->replace(points);
    chart->addSeries(drawn);
    series << drawn;
  }
  if (!series.isEmpty()) {
    if (high <= low) {
      low -= 0.5;
      high += 0.5;
    }
    AddAxes(
        *chart, series, Text(figures.timeAxisTitle), low, high,
        [figures](int most) { return TimeTicks(figures, most); }, figuresUp);
  }
  SetFrameFonts(*chart, font);
  return chart;
}

std::unique_ptr<QChart> YearlyChart(const ScheduleChartFigures& figures, const QFont& font) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(Text(figures.barsTitle));
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* series = new QStackedBarSeries;
  const auto addSet = [&](const std::string& name, const char* role, double ChartBar::*figure) {
    if (name.empty()) return;
    auto* set = new QBarSet(Text(name));
    set->setObjectName(QString::fromLatin1(role));
    for (const ChartBar& bar : figures.bars) set->append(bar.*figure);
    series->append(set);
  };
  addSet(figures.interestName, kInterestSet, &ChartBar::interest);
  addSet(figures.principalName, kPrincipalSet, &ChartBar::principal);
  if (series->count() == 0) {
    delete series;
    chart->setTitle({});
    SetFrameFonts(*chart, font);
    return chart;
  }
  chart->addSeries(series);
  QList<qreal> sums;  // each bar's height
  for (const ChartBar& bar : figures.bars) sums << bar.interest + bar.principal;
  // Bar i stands at x = i.
  AddAxes(
      *chart, {series}, Text(figures.barsAxisTitle), -0.5,
      std::max(0.5, qreal(figures.bars.size()) - 0.5),
      [figures](int most) { return BarTicks(figures, most); }, sums);
  for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) axis->setGridLineVisible(false);
  SetFrameFonts(*chart, font);
  return chart;
}

std::unique_ptr<QChart> LinesChart(const ScheduleChartFigures& figures, const QFont& font) {
  auto chart = std::make_unique<QChart>();
  chart->legend()->setAlignment(Qt::AlignBottom);
  if (figures.lines.empty()) return chart;
  auto* across = new QValueAxis;
  across->setTitleText(Text(figures.linesAxisTitle));
  auto* values = new QValueAxis;
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  for (const ChartLine& line : figures.lines) {
    auto* series = new QLineSeries;
    series->setObjectName(kOneOfManyLines);
    series->setName(Text(line.name));
    series->replace(DrawnPoints(line.points));
    chart->addSeries(series);
    series->attachAxis(across);
    series->attachAxis(values);
  }
  // Both axes span every line, not only the first one attached.
  const auto span = [&figures](double ChartPoint::*coordinate) {
    double low = 0, high = 0;
    bool any = false;
    for (const ChartLine& line : figures.lines) {
      for (const ChartPoint& point : line.points) {
        low = any ? std::min(low, point.*coordinate) : point.*coordinate;
        high = any ? std::max(high, point.*coordinate) : point.*coordinate;
        any = true;
      }
    }
    return high > low ? std::pair(low, high) : std::pair(low - 0.5, low + 0.5);
  };
  const auto [left, right] = span(&ChartPoint::x);
  const auto [bottom, top] = span(&ChartPoint::y);
  across->setRange(left, right);
  values->setRange(bottom, top);
  across->applyNiceNumbers();
  values->applyNiceNumbers();
  SetFrameFonts(*chart, font);
  return chart;
}

void ApplyFrameStyle(QChart& chart, const ChartStyle& style) {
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
}

void ApplyChartStyle(QChart& chart, const ChartStyle& style) {
  if (IsPlotChart(chart)) {
    ApplyPlotStyle(chart, style);
    return;
  }
  ApplyFrameStyle(chart, style);
  for (QAbstractSeries* series : chart.series()) {
    if (auto* line = qobject_cast<QLineSeries*>(series)) {
      const QColor color =
          line->objectName() == kOneOfManyLines ? line->pen().color() : style.balance;
      line->setPen(QPen(color, 2));
    } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
      for (QBarSet* set : bars->barSets()) {
        const QColor color = set->objectName() == kInterestSet ? style.interest : style.principal;
        set->setColor(color);
        set->setBorderColor(color);
      }
    }
  }
}

void ApplyChartFont(QChart& chart, const QFont& font) {
  if (IsPlotChart(chart)) {
    ApplyPlotFont(chart, font);
    return;
  }
  SetFrameFonts(chart, font);
  Refit(chart);
}

std::vector<NamedChart> ScheduleCharts(const Schedule& schedule, const QFont& font) {
  std::vector<NamedChart> charts;
  if (!HasChart(schedule)) return charts;
  // A worksheet's pictures, one above the other, each named by its title.
  if (!schedule.chart.plots.empty()) {
    for (const ChartPlot& plot : schedule.chart.plots) {
      const QString name = plot.title.empty() ? QStringLiteral("Chart") : Text(plot.title);
      charts.push_back({PlotChart(plot, font), name});
    }
    return charts;
  }
  const ScheduleChartFigures figures = ChartFigures(schedule);
  if (schedule.chart.lines) {
    charts.push_back({LinesChart(figures, font), QStringLiteral("What-if chart")});
  } else {
    charts.push_back({BalanceChart(figures, font), QStringLiteral("Line chart")});
    if (schedule.chart.series.empty()) {
      charts.push_back({YearlyChart(figures, font), QStringLiteral("Bar chart")});
    }
  }
  return charts;
}

void RenderScheduleChart(QPainter& painter, const QRectF& target, const Schedule& schedule,
                         const ChartStyle& style) {
  if (target.isEmpty()) return;
  const QSizeF layout(kLayoutWidth, kLayoutWidth * target.height() / target.width());
  QGraphicsScene scene(QRectF(QPointF(), layout));
  std::vector<NamedChart> charts = ScheduleCharts(schedule, QGuiApplication::font());
  // One above the other, sharing the height.
  const qreal height = charts.empty() ? 0 : layout.height() / qreal(charts.size());
  for (std::size_t i = 0; i < charts.size(); ++i) {
    ApplyChartStyle(*charts[i].chart, style);
    QChart* chart = charts[i].chart.release();
    scene.addItem(chart);  // the scene owns it from now on
    chart->setGeometry(QRectF(0, height * qreal(i), layout.width(), height));
    // Laid out, the labels fitted to the plot, and laid out again.
    chart->layout()->activate();
    Refit(*chart);
    chart->layout()->activate();
  }
  scene.render(&painter, target, scene.sceneRect());
}

QImage ScheduleChartImage(const Schedule& schedule, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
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
  svg.setViewBox(QRect(QPoint(), size));
  svg.setTitle(QString::fromStdString(schedule.title));
  QPainter painter(&svg);
  RenderScheduleChart(painter, QRectF(QPointF(), size), schedule, ChartStyle::ForPaper());
  painter.end();
  return buffer.data();
}

}  // namespace vertora
