// The worksheets' Chart key on real widgets: the schedule window it opens
// draws each of the schedule's plots as a chart of its own, with the series,
// the marked points (labelled on the plot), the axes' titles and ranges the
// plot carries, reachable by keyboard and named for a screen reader; and the
// same plots drawn for paper.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/schedule.h"
#include "platform/schedule/schedule_chart.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

struct ChartCase {
  const char* form;
  std::vector<std::pair<const char*, const char*>> given;
  std::vector<QString> markerLabelsContain;  // each a part of some marker's label
  PlotSeries::Kind someKind;                 // a kind of series some plot draws (unless a stack)
  bool stack = false;                        // some plot is a stacked bar
  bool guide = false;                        // some plot has a comparison line
};

const ChartCase kCases[] = {
    {"CASH_FLOWS",
     {{"flows", "-100;230;-132"}, {"rate", "5"}},
     {"IRR 10", "IRR 20"},
     PlotSeries::Kind::Line},
    {"STATISTICS",
     {{"data", "1,3 2,5 3,7 4,9"}, {"model", "lin"}, {"x_new", "5"}},
     {},
     PlotSeries::Kind::Scatter},
    {"BREAK_EVEN",
     {{"fixed_cost", "3000"}, {"variable_cost", "15"}, {"price", "25"}},
     {"300"},
     PlotSeries::Kind::Line},
    {"BOND",
     {{"settlement", "2008-02-15"},
      {"maturity", "2017-11-15"},
      {"coupon", "5.75"},
      {"yield", "6.5"}},
     {},
     PlotSeries::Kind::Line,
     false,
     true},
    {"TVM",
     {{"n", "360"}, {"i", "6"}, {"pv", "200000"}, {"fv", "0"}, {"pmt", "-1199.10"}},
     {},
     PlotSeries::Kind::Line},
    {"PROFIT_MARGIN",
     {{"cost", "4918.55"}, {"price", "8361.54"}},
     {},
     PlotSeries::Kind::Line,
     true},
    {"ICONV", {{"nominal", "12"}, {"c_y", "12"}}, {}, PlotSeries::Kind::Line, false, true},
    // Hourly: the periods a year on a logarithmic axis.
    {"ICONV",
     {{"nominal", "12"}, {"c_y", "8760"}},
     {"periods: 12.7496 %"},
     PlotSeries::Kind::Line,
     false,
     true},
    {"PERCENT_CHANGE",
     {{"old", "100"}, {"pct", "10"}, {"periods", "5"}},
     {},
     PlotSeries::Kind::Line},
};

int PixelsOf(const QImage& picture, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour;
  }
  return count;
}

// The marked points of a chart: the series left out of the legend.
std::vector<QScatterSeries*> Markers(QChart& chart) {
  std::vector<QScatterSeries*> markers;
  for (QAbstractSeries* series : chart.series()) {
    const QList<QLegendMarker*> entries = chart.legend()->markers(series);
    if (!entries.isEmpty() && !entries.front()->isVisible())
      markers.push_back(qobject_cast<QScatterSeries*>(series));
  }
  return markers;
}

// The markers' labels a chart shows on its plot.
QStringList MarkerLabels(QChart& chart) {
  QStringList labels;
  for (QScatterSeries* marker : Markers(chart)) labels << marker->name();
  return labels;
}

// The texts drawn on the chart beside its points, as a screen shows them.
QStringList TextsOnPlot(QChart& chart) {
  QStringList texts;
  for (QGraphicsItem* item : chart.childItems()) {
    if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) {
      if (chart.plotArea()
              .adjusted(-1, -1, 1, 1)
              .contains(text->mapRectToParent(text->boundingRect())))
        texts << text->text();
    }
  }
  return texts;
}

// Checks the drawn chart against the plot it draws.
void ExpectDrawn(const ChartPlot& plot, QChartView& view) {
  SCOPED_TRACE(plot.title);
  QChart& chart = *view.chart();
  EXPECT_EQ(chart.title().toStdString(), plot.title);
  EXPECT_FALSE(view.accessibleName().isEmpty());
  const std::size_t drawn = plot.series.empty() ? plot.stack.size() : plot.series.size();
  EXPECT_EQ(std::size_t(chart.series().size()), drawn + plot.markers.size());
  QStringList expectedLabels;
  for (const PlotMarker& marker : plot.markers)
    expectedLabels << QString::fromStdString(marker.label);
  EXPECT_EQ(MarkerLabels(chart), expectedLabels);
  QStringList onPlot = TextsOnPlot(chart);
  onPlot.sort();
  expectedLabels.sort();
  EXPECT_EQ(onPlot, expectedLabels) << "each label inside the plot";
  for (QScatterSeries* marker : Markers(chart)) {
    ASSERT_NE(marker, nullptr);
    const qreal size = marker->markerSize();
    const QPointF at = chart.mapToPosition(marker->at(0), marker);
    EXPECT_TRUE(chart.plotArea().contains(QRectF(at - QPointF(size, size) / 2, QSizeF(size, size))))
        << marker->name().toStdString() << " dot inside the plot of " << chart.plotArea().width()
        << " x " << chart.plotArea().height();
  }
  // A logarithmic axis is drawn over the figures' logarithms; a plot too
  // small for the room FitPlotAxes keeps widens its axes for the dots.
  const auto onAxis = [](const PlotAxis& axis, double value) {
    return axis.logarithmic ? std::log10(value) : value;
  };
  for (const auto& [alignment, axis] :
       {std::pair{Qt::Horizontal, plot.x}, std::pair{Qt::Vertical, plot.y}}) {
    const QList<QAbstractAxis*> axes = chart.axes(alignment);
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(axes[0]->titleText().toStdString(), axis.title);
    auto* values = qobject_cast<QValueAxis*>(axes[0]);
    ASSERT_NE(values, nullptr);
    EXPECT_LE(values->min(), onAxis(axis, axis.low));
    EXPECT_GE(values->max(), onAxis(axis, axis.high));
  }
  // Each series in the legend under its name; the marked points are not.
  int named = 0;
  for (QAbstractSeries* series : chart.series()) {
    if (!series->name().isEmpty()) ++named;
  }
  EXPECT_GE(named, int(drawn));
}

// Types the case's figures into its worksheet, presses the Chart key and
// runs `look` on the schedule window that opens, then closes it.
void WithChartWindow(const ChartCase& test, const std::function<void(ScheduleWindow&)>& look) {
  OpenForm form(test.form);
  ShowActive(form.window());
  for (const auto& [name, text] : test.given) {
    if (std::string_view(name) == "model") {
      form.choose(name, QString::fromLatin1(text));
    } else {
      form.type(name, QString::fromLatin1(text));
    }
  }
  bool opened = false;
  ModalDriver driver;
  driver.expect(
      "the chart's schedule window",
      [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
      [&](QWidget* w) {
        auto* window = qobject_cast<ScheduleWindow*>(w);
        opened = true;
        look(*window);
        window->done(QDialog::Rejected);
      });
  form.click("chart");
  EXPECT_TRUE(opened);
}

TEST(WorksheetChartWindow, TheChartKeyDrawsEachPlotWithItsSeriesMarkersAndAxes) {
  for (const ChartCase& test : kCases) {
    SCOPED_TRACE(test.form);
    WithChartWindow(test, [&test](ScheduleWindow& window) {
      const std::vector<ChartPlot>& plots = window.schedule().chart.plots;
      ASSERT_FALSE(plots.empty());
      // The chart tab by its key, from the table.
      window.showView(ScheduleView::Table);
      QTest::keyClick(window.rowsView(), Qt::Key_2, Qt::ControlModifier);
      ASSERT_EQ(window.view(), ScheduleView::Chart);
      QApplication::processEvents();
      ASSERT_EQ(window.chartViews().size(), plots.size());
      bool kind = false, stack = false, guide = false;
      QStringList markers;
      for (std::size_t i = 0; i < plots.size(); ++i) {
        ExpectDrawn(plots[i], *window.chartViews()[i]);
        markers << MarkerLabels(*window.chartViews()[i]->chart());
        stack = stack || (plots[i].series.empty() && !plots[i].stack.empty());
        for (const PlotSeries& series : plots[i].series) {
          kind = kind || series.kind == test.someKind;
          guide = guide || series.guide;
        }
      }
      EXPECT_TRUE(kind || test.stack) << "a stacked bar draws no series";
      EXPECT_EQ(stack, test.stack);
      EXPECT_EQ(guide, test.guide);
      for (const QString& part : test.markerLabelsContain) {
        EXPECT_TRUE(markers.join('\n').contains(part))
            << part.toStdString() << " in " << markers.join(", ").toStdString();
      }
      EXPECT_EQ(QApplication::focusWidget(), window.chartViews().front());
      // The same plots for paper (Export Chart, Print, Export PDF): the
      // first series in the first colour.
      const QImage paper = ScheduleChartImage(window.schedule(), QSize(600, 500));
      ASSERT_FALSE(paper.isNull());
      if (!plots.front().series.empty()) {
        EXPECT_GT(PixelsOf(paper, ChartStyle::ForPaper().balance), 20);
      }
    });
  }
}

// Each worksheet's chart window as a picture, on a light and a dark desktop
// (scripts/screenshots.sh keeps them); a worksheet's second case adds "-2".
TEST(ScheduleScreenshot, WorksheetCharts) {
  std::map<std::string, int> seen;
  for (const ChartCase& test : kCases) {
    SCOPED_TRACE(test.form);
    const int count = ++seen[test.form];
    WithChartWindow(test, [&test, count](ScheduleWindow& window) {
      window.resize(820, 620);
      QApplication::processEvents();
      const std::string name = "worksheet-" +
                               QString::fromLatin1(test.form).toLower().toStdString() +
                               (count > 1 ? "-" + std::to_string(count) : "");
      SaveTableAndChart(window, (name + "-table.png").c_str(), (name + "-chart.png").c_str());
      window.setPalette(DarkPalette());
      SaveTableAndChart(window, (name + "-table-dark.png").c_str(),
                        (name + "-chart-dark.png").c_str());
    });
  }
}

}  // namespace
}  // namespace vertora::gui_test
