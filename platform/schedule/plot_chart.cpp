#include "platform/schedule/plot_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPolygonF>
#include <QScatterSeries>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace vertora {
namespace {

// What each series is, kept on it for the colouring that follows the palette.
constexpr char kRole[] = "plotRole";
constexpr char kColourIndex[] = "plotColour";
constexpr char kPlotChart[] = "vertoraPlot";
enum class Role { Line, Guide, Scatter, Bars, Marker };

constexpr int kMostTicks = 12;
constexpr qreal kLabelPadding = 4;  // Qt Charts' room on each side of a label
constexpr qreal kMarkerSize = 11;
constexpr qreal kDotSize = 6;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

void Tag(QAbstractSeries& series, Role role, int colour) {
  series.setProperty(kRole, int(role));
  series.setProperty(kColourIndex, colour);
}

Role RoleOf(const QAbstractSeries& series) {
  return Role(series.property(kRole).toInt());
}

// Where a figure stands along its axis: a logarithmic axis is drawn as a
// linear one over the figures' logarithms (Qt Charts' log axis takes no
// labels at chosen places), so that the ticks stay PlotTicks'. No figure of
// 0 or less stands on it.
double OnAxis(const PlotAxis& axis, double value) {
  if (!axis.logarithmic) return value;
  return value > 0 ? std::log10(value) : NAN;
}

// The plot with every figure where it is drawn; the points that cannot be
// drawn on a logarithmic axis left out.
ChartPlot AsDrawn(const ChartPlot& plot) {
  if (!plot.x.logarithmic && !plot.y.logarithmic) return plot;
  ChartPlot drawn = plot;
  const auto place = [&plot](ChartPoint point) {
    return ChartPoint{OnAxis(plot.x, point.x), OnAxis(plot.y, point.y)};
  };
  const auto finite = [](const ChartPoint& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
  };
  for (PlotSeries& series : drawn.series) {
    std::vector<ChartPoint> points;
    for (const ChartPoint& point : series.points) {
      if (const ChartPoint at = place(point); finite(at)) points.push_back(at);
    }
    series.points = std::move(points);
  }
  std::erase_if(drawn.markers, [&](PlotMarker& marker) {
    marker.at = place(marker.at);
    return !finite(marker.at);
  });
  for (auto [model, axis] : {std::pair{&plot.x, &drawn.x}, std::pair{&plot.y, &drawn.y}}) {
    axis->low = OnAxis(*model, model->low);
    axis->high = OnAxis(*model, model->high);
    axis->logarithmic = false;
  }
  return drawn;
}

// A scatter of any size as at most one dot per cell of a fine grid over the
// axes: a dot covers its cell, so the picture is the same; the time is not.
QList<QPointF> DrawnDots(const std::vector<ChartPoint>& points, const ChartPlot& plot) {
  QList<QPointF> drawn;
  const double across = plot.x.high - plot.x.low;
  const double up = plot.y.high - plot.y.low;
  QSet<qint64> taken;
  for (const ChartPoint& point : points) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) continue;
    const auto cell = [](double at, double low, double span, int cells) {
      return qint64(std::clamp(std::floor((at - low) / span * cells), -1.0, double(cells)));
    };
    const qint64 key = cell(point.x, plot.x.low, across, kScatterCellsAcross) * 1000 +
                       cell(point.y, plot.y.low, up, kScatterCellsUp);
    if (taken.contains(key)) continue;
    taken.insert(key);
    drawn << QPointF(point.x, point.y);
  }
  return drawn;
}

// The outline of bars from `base` to `top`, `width` wide around their x,
// and the line of their bases, for an area series between the two.
struct Outline {
  QList<QPointF> top;
  QList<QPointF> base;
};
void AddBar(Outline& outline, double x, double width, double base, double top) {
  const double left = x - width / 2;
  const double right = x + width / 2;
  outline.top << QPointF(left, base) << QPointF(left, top) << QPointF(right, top)
              << QPointF(right, base);
  outline.base << QPointF(left, base) << QPointF(left, base) << QPointF(right, base)
               << QPointF(right, base);
}
QAreaSeries* AreaOf(const Outline& outline, const std::string& name) {
  auto* top = new QLineSeries;
  top->replace(outline.top);
  auto* base = new QLineSeries;
  base->replace(outline.base);
  auto* area = new QAreaSeries(top, base);
  top->setParent(area);
  base->setParent(area);
  area->setName(Text(name));
  return area;
}

// The range an axis draws. A tick at its low end still ends a category of its own.
void SetRange(QCategoryAxis& axis, double low, double high) {
  axis.setRange(low, high);
  axis.setStartValue(low - (high - low) * 1e-6);
}

// Chooses the ticks of both axes again whenever the plot area changes size:
// as many round ticks across as the width holds without cutting a label
// short, and as many up as the height holds.
class PlotTickFitter : public QObject {
 public:
  // The lowest and highest place of the dots (markers, data points) drawn
  // along an axis.
  struct DotSpan {
    double low = INFINITY;
    double high = -INFINITY;
  };

  // `ticked` false: the horizontal axis keeps no ticks.
  PlotTickFitter(QChart& chart, QCategoryAxis& across, bool ticked, const PlotAxis& x,
                 QCategoryAxis& up, const PlotAxis& y, DotSpan dotsAcross, DotSpan dotsUp)
      : QObject(&chart),
        chart_(chart),
        rangeAcross_(across),
        across_(ticked ? &across : nullptr),
        x_(x),
        up_(up),
        y_(y),
        dotsAcross_(dotsAcross),
        dotsUp_(dotsUp) {
    connect(&chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) { fit(plot); });
  }

  // A marked point's label, kept beside its point and inside the plot, on
  // a patch of the plot's background so that no line crosses its text.
  struct MarkerLabel {
    QScatterSeries* point;
    QGraphicsSimpleTextItem* label;
    QGraphicsRectItem* backdrop;
  };
  void addLabel(QScatterSeries& point, const QString& text) {
    auto* backdrop = new QGraphicsRectItem(&chart_);
    backdrop->setPen(Qt::NoPen);
    backdrop->setZValue(99);  // over the series
    auto* label = new QGraphicsSimpleTextItem(text, &chart_);
    label->setZValue(100);
    labels_.push_back({&point, label, backdrop});
  }
  const std::vector<MarkerLabel>& labels() const { return labels_; }

  void fit(const QRectF& plot, bool always = false) {
    // Before its first layout a chart's plot area is not yet set.
    const bool laidOut = std::isfinite(plot.width()) && std::isfinite(plot.height()) &&
                         plot.width() >= 1 && plot.height() >= 1 && plot.width() < 1e6 &&
                         plot.height() < 1e6;
    if (!laidOut) return;
    KeepDotsInside(rangeAcross_, x_, dotsAcross_, plot.width());
    KeepDotsInside(up_, y_, dotsUp_, plot.height());
    placeLabels(plot);
    const QSize size = plot.size().toSize();
    if (!always && size == fitted_) return;
    fitted_ = size;
    if (across_ != nullptr) fitAcross(plot.width());
    fitUp(plot.height());
  }
  void refit() { fit(chart_.plotArea(), true); }

 private:
  static void Show(QCategoryAxis& axis, const PlotAxis& model,
                   const std::vector<ChartTick>& ticks) {
    for (const QString& label : axis.categoriesLabels()) axis.remove(label);
    for (const ChartTick& tick : ticks) axis.append(Text(tick.label), OnAxis(model, tick.at));
  }

  // The axis's range, widened where a dot would come closer to an end than
  // its radius: the plot's own room for dots (FitPlotAxes) is a share of the
  // axis, too little in a plot only a few dots high.
  static void KeepDotsInside(QCategoryAxis& axis, const PlotAxis& model, const DotSpan& dots,
                             qreal pixels) {
    double low = OnAxis(model, model.low), high = OnAxis(model, model.high);
    constexpr qreal kRoom = kMarkerSize / 2 + 1;
    if (dots.low <= dots.high && pixels > 4 * kRoom) {
      // Each widening takes pixels from the rest: a second pass makes up for the first's.
      for (int pass = 0; pass < 2; ++pass) {
        const double perPixel = (high - low) / pixels;
        low = std::min(low, dots.low - kRoom * perPixel);
        high = std::max(high, dots.high + kRoom * perPixel);
      }
    }
    if (axis.min() != low || axis.max() != high) SetRange(axis, low, high);
  }

  void fitAcross(qreal width) {
    const QFontMetricsF metrics(across_->labelsFont());
    const qreal spare = 2 * kLabelPadding + metrics.averageCharWidth();
    const double low = across_->min();
    const double span = across_->max() - low;
    std::vector<ChartTick> shown;
    for (int most = kMostTicks; most >= 1; --most) {
      shown.clear();
      qreal widest = 0;
      for (const ChartTick& tick : PlotTicks(x_, most)) {
        const qreal labelWidth = metrics.boundingRect(Text(tick.label)).width() + 10;
        const qreal at = (OnAxis(x_, tick.at) - low) / span * width;
        // A label standing out of the plot would be hidden or clipped.
        if (at - labelWidth / 2 < -kLabelPadding || at + labelWidth / 2 > width + kLabelPadding)
          continue;
        shown.push_back(tick);
        widest = std::max(widest, labelWidth);
      }
      // Qt Charts gives each label an equal share of the axis.
      if ((widest + spare) * qreal(shown.size() + 1) <= width) break;
    }
    Show(*across_, x_, shown);
  }

  // The chart's lines where they are drawn.
  std::vector<QPolygonF> drawnLines() const {
    std::vector<QPolygonF> lines;
    for (QAbstractSeries* series : chart_.series()) {
      if (RoleOf(*series) != Role::Line && RoleOf(*series) != Role::Guide) continue;
      auto* line = static_cast<QLineSeries*>(series);
      QPolygonF& drawn = lines.emplace_back();
      drawn.reserve(line->count());
      for (qsizetype k = 0; k < line->count(); ++k)
        drawn << chart_.mapToPosition(line->at(k), line);
    }
    return lines;
  }

  // How many stretches between neighbouring points of the lines pass
  // through `place`.
  static int Crossing(const std::vector<QPolygonF>& lines, const QRectF& place) {
    const std::array<QLineF, 4> edges = {QLineF(place.topLeft(), place.topRight()),
                                         QLineF(place.topRight(), place.bottomRight()),
                                         QLineF(place.bottomRight(), place.bottomLeft()),
                                         QLineF(place.bottomLeft(), place.topLeft())};
    int crossing = 0;
    for (const QPolygonF& line : lines) {
      for (qsizetype k = 1; k < line.size(); ++k) {
        const QLineF stretch(line[k - 1], line[k]);
        // Both ends on one side of the place: it passes by.
        if (std::max(stretch.x1(), stretch.x2()) < place.left() ||
            std::min(stretch.x1(), stretch.x2()) > place.right() ||
            std::max(stretch.y1(), stretch.y2()) < place.top() ||
            std::min(stretch.y1(), stretch.y2()) > place.bottom())
          continue;
        crossing += place.contains(stretch.p2()) ||
                    std::any_of(edges.begin(), edges.end(), [&](const QLineF& edge) {
                      return stretch.intersects(edge) == QLineF::BoundedIntersection;
                    });
      }
    }
    return crossing;
  }

  // Beside its point inside the plot, where it covers no label placed before
  // it and the fewest stretches of the lines: above and to the right, below,
  // then to the left; a place the plot's edge would push onto the point
  // comes after those it holds whole.
  void placeLabels(const QRectF& plot) {
    constexpr qreal kGap = 6;
    const QRectF inside = plot.adjusted(2, 2, -2, -2);
    const std::vector<QPolygonF> lines = drawnLines();
    std::vector<QRectF> placed;
    for (const MarkerLabel& one : labels_) {
      const QPointF at = chart_.mapToPosition(one.point->at(0), one.point);
      const QSizeF size = one.label->boundingRect().size();
      const auto within = [&](const QRectF& place) {
        const qreal x = std::clamp(place.x(), inside.left(),
                                   std::max(inside.left(), inside.right() - size.width()));
        const qreal y = std::clamp(place.y(), inside.top(),
                                   std::max(inside.top(), inside.bottom() - size.height()));
        return QRectF(QPointF(x, y), size);
      };
      const qreal right = at.x() + kGap;
      const qreal left = at.x() - kGap - size.width();
      const qreal above = at.y() - kGap - size.height();
      const qreal below = at.y() + kGap;
      std::vector<QRectF> places;
      places.reserve(8);
      for (const QPointF corner : {QPointF(right, above), QPointF(right, below),
                                   QPointF(left, above), QPointF(left, below)})
        places.emplace_back(corner, size);
      for (std::size_t k = 0; k < 4; ++k) {
        if (!inside.contains(places[k])) places.push_back(within(places[k]));
      }
      const QRectF* chosen = nullptr;
      int hidden = 0;
      for (const QRectF& place : places) {
        const bool free = inside.contains(place) &&
                          std::none_of(placed.begin(), placed.end(), [&](const QRectF& other) {
                            return other.intersects(place);
                          });
        if (!free) continue;
        const int crossing = Crossing(lines, place);
        if (chosen == nullptr || crossing < hidden) chosen = &place, hidden = crossing;
        if (hidden == 0) break;
      }
      const QRectF chosenPlace = chosen == nullptr ? within(places.front()) : *chosen;
      one.label->setPos(chosenPlace.topLeft());
      one.backdrop->setRect(chosenPlace);
      placed.push_back(chosenPlace);
    }
  }

  void fitUp(qreal height) {
    const qreal line = QFontMetricsF(up_.labelsFont()).height() + 2 * kLabelPadding + 2;
    Show(up_, y_, PlotTicks(y_, std::clamp(int(height / line), 2, kMostTicks)));
  }

  QChart& chart_;
  QCategoryAxis& rangeAcross_;
  QCategoryAxis* across_;
  PlotAxis x_;
  QCategoryAxis& up_;
  PlotAxis y_;
  QSize fitted_;
  DotSpan dotsAcross_;
  DotSpan dotsUp_;
  std::vector<MarkerLabel> labels_;
};

// PlotTickFitter has no meta-object of its own, so qobject_cast cannot tell it.
std::vector<PlotTickFitter*> FittersOf(const QChart& chart) {
  std::vector<PlotTickFitter*> fitters;
  for (QObject* child : chart.children()) {
    if (auto* fitter = dynamic_cast<PlotTickFitter*>(child)) fitters.push_back(fitter);
  }
  return fitters;
}

QCategoryAxis* AxisOf(const PlotAxis& axis) {
  auto* drawn = new QCategoryAxis;
  drawn->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  drawn->setTitleText(Text(axis.title));
  SetRange(*drawn, axis.low, axis.high);
  return drawn;
}

void SetPlotFonts(QChart& chart, const QFont& font) {
  SetFrameFonts(chart, font);
  for (const PlotTickFitter* fitter : FittersOf(chart)) {
    for (const auto& one : fitter->labels()) one.label->setFont(font);
  }
}

}  // namespace

std::unique_ptr<QChart> PlotChart(const ChartPlot& model, const QFont& font) {
  const ChartPlot plot = AsDrawn(model);
  auto chart = std::make_unique<QChart>();
  chart->setProperty(kPlotChart, true);
  chart->setTitle(Text(plot.title));
  chart->legend()->setAlignment(Qt::AlignBottom);
  QList<QAbstractSeries*> drawn;
  int colour = 0;
  for (const PlotSeries& series : plot.series) {
    switch (series.kind) {
      case PlotSeries::Kind::Line: {
        auto* line = new QLineSeries;
        line->replace(DrawnPoints(series.points));
        Tag(*line, series.guide ? Role::Guide : Role::Line, colour);
        drawn << line;
        line->setName(Text(series.name));
        break;
      }
      case PlotSeries::Kind::Scatter: {
        auto* dots = new QScatterSeries;
        dots->replace(DrawnDots(series.points, plot));
        dots->setMarkerSize(kDotSize);
        Tag(*dots, Role::Scatter, colour);
        drawn << dots;
        dots->setName(Text(series.name));
        break;
      }
      case PlotSeries::Kind::Bars: {
        Outline outline;
        for (const ChartPoint& point : series.points) {
          if (std::isfinite(point.x) && std::isfinite(point.y))
            AddBar(outline, point.x, series.barWidth, 0, point.y);
        }
        QAreaSeries* bars = AreaOf(outline, series.name);
        Tag(*bars, Role::Bars, colour);
        drawn << bars;
        break;
      }
    }
    ++colour;
  }
  if (plot.series.empty()) {
    // The stacked bar, a third of the axis wide, at its middle.
    const double middle = (plot.x.low + plot.x.high) / 2;
    const double width = (plot.x.high - plot.x.low) / 3;
    double base = 0;
    for (const StackPart& part : plot.stack) {
      Outline outline;
      AddBar(outline, middle, width, base, base + part.value);
      base += part.value;
      QAreaSeries* area = AreaOf(outline, part.name);
      Tag(*area, Role::Bars, colour++);
      drawn << area;
    }
  }
  for (const PlotMarker& marker : plot.markers) {
    auto* point = new QScatterSeries;
    point->append(marker.at.x, marker.at.y);
    point->setName(Text(marker.label));
    point->setMarkerSize(kMarkerSize);
    Tag(*point, Role::Marker, 0);
    drawn << point;
  }
  auto* across = AxisOf(plot.x);
  auto* up = AxisOf(plot.y);
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(up, Qt::AlignLeft);
  // A stacked bar's place across is no figure: the x title names the bar,
  // under it (Qt Charts misplaces the title of an axis with no ticks).
  const bool tickedAcross = !plot.series.empty();
  if (!tickedAcross) {
    across->setGridLineVisible(false);
    across->setTitleVisible(false);
    across->append(Text(plot.x.title), (plot.x.low + plot.x.high) / 2);
  }
  for (QAbstractSeries* series : drawn) {
    chart->addSeries(series);
    series->attachAxis(across);
    series->attachAxis(up);
    // The marked points are labelled on the plot, not again in the legend.
    if (RoleOf(*series) == Role::Marker) {
      for (QLegendMarker* entry : chart->legend()->markers(series)) entry->setVisible(false);
    }
  }
  if (drawn.isEmpty()) chart->legend()->hide();
  PlotTickFitter::DotSpan dotsAcross, dotsUp;
  const auto dot = [&](const ChartPoint& at) {
    dotsAcross.low = std::min(dotsAcross.low, at.x),
    dotsAcross.high = std::max(dotsAcross.high, at.x);
    dotsUp.low = std::min(dotsUp.low, at.y), dotsUp.high = std::max(dotsUp.high, at.y);
  };
  for (const PlotMarker& marker : plot.markers) dot(marker.at);
  for (const PlotSeries& series : plot.series) {
    if (series.kind == PlotSeries::Kind::Scatter) std::ranges::for_each(series.points, dot);
  }
  auto* fitter =
      new PlotTickFitter(*chart, *across, tickedAcross, model.x, *up, model.y, dotsAcross, dotsUp);
  for (QAbstractSeries* series : drawn) {
    if (RoleOf(*series) == Role::Marker)
      fitter->addLabel(*static_cast<QScatterSeries*>(series), series->name());
  }
  SetPlotFonts(*chart, font);
  return chart;
}

bool IsPlotChart(const QChart& chart) {
  return chart.property(kPlotChart).toBool();
}

void ApplyPlotStyle(QChart& chart, const ChartStyle& style) {
  ApplyFrameStyle(chart, style);
  for (const PlotTickFitter* fitter : FittersOf(chart)) {
    for (const auto& one : fitter->labels()) {
      one.label->setBrush(style.text);
      QColor patch = style.background;
      patch.setAlpha(210);
      one.backdrop->setBrush(patch);
    }
  }
  const bool dark = style.background.lightness() < 128;
  const std::array<QColor, 5> colours = {
      style.balance, style.interest, style.principal,
      dark ? QColor(0xd0, 0x9c, 0xf8) : QColor(0x8e, 0x44, 0xad),
      dark ? QColor(0xf0, 0x80, 0x80) : QColor(0xb0, 0x30, 0x30)};
  for (QAbstractSeries* series : chart.series()) {
    const QColor colour =
        colours[std::size_t(series->property(kColourIndex).toInt()) % colours.size()];
    switch (RoleOf(*series)) {
      case Role::Line:
        static_cast<QLineSeries*>(series)->setPen(QPen(colour, 2));
        break;
      case Role::Guide:
        static_cast<QLineSeries*>(series)->setPen(QPen(colour, 1.5, Qt::DashLine));
        break;
      case Role::Scatter: {
        auto* dots = static_cast<QScatterSeries*>(series);
        dots->setColor(colour);
        dots->setBorderColor(colour);
        break;
      }
      case Role::Bars: {
        auto* area = static_cast<QAreaSeries*>(series);
        QColor fill = colour;
        fill.setAlpha(170);
        area->setBrush(fill);
        area->setPen(QPen(colour, 1));
        break;
      }
      case Role::Marker: {
        auto* point = static_cast<QScatterSeries*>(series);
        point->setColor(style.text);
        point->setBorderColor(style.background);
        break;
      }
    }
  }
}

void ApplyPlotFont(QChart& chart, const QFont& font) {
  SetPlotFonts(chart, font);
  RefitPlotChart(chart);
}

void RefitPlotChart(QChart& chart) {
  for (PlotTickFitter* fitter : FittersOf(chart)) fitter->refit();
}

}  // namespace vertora
