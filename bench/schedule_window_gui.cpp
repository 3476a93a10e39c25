// The schedule window on Qt's offscreen platform (unless QT_QPA_PLATFORM
// names another): from the call to the window shown with its table, and the
// chart drawn, for long schedules.
// Targets for 10000 rows: the window shown under 150 ms; the chart drawn
// under 100 ms. The statistics scatter of 100,000 pairs with its fitted line:
// the chart tab shown well under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <cmath>
#include <random>
#include <variant>

#include "finance/statistics.h"
#include "finance/worksheet_charts/worksheet_charts.h"
#include "investment/payment_plan_schedule.h"
#include "platform/schedule/schedule_chart.h"
#include "platform/schedule/schedule_window.h"

namespace vertora {
namespace {

// Counts the paints of a widget, to show that a timing includes one.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

Schedule Plan(benchmark::State& state) {
  return PaymentPlanSchedule({200000, 0.5, double(state.range(0))});
}

// What showSchedule does up to the window on screen: copy the schedule,
// build the window, show it and let it lay out and paint.
void BM_ScheduleWindowShown(benchmark::State& state) {
  const Schedule schedule = Plan(state);
  PaintCounter tablePaints;
  for (auto _ : state) {
    ScheduleWindow window(schedule, nullptr);
    window.rowsView()->viewport()->installEventFilter(&tablePaints);
    window.show();
    QApplication::processEvents();
  }
  state.counters["table_paints"] =
      benchmark::Counter(tablePaints.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScheduleWindowShown)->Arg(360)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same from OK: the plan's schedule made first, as the form makes it.
void BM_PlanScheduleWindowShown(benchmark::State& state) {
  for (auto _ : state) {
    ScheduleWindow window(Plan(state), nullptr);
    window.show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PlanScheduleWindowShown)->Arg(10000)->Unit(benchmark::kMillisecond);

// Both charts read from the texts, built and drawn into a 1200 x 900 picture.
void BM_ScheduleChartRendered(benchmark::State& state) {
  const Schedule schedule = Plan(state);
  QImage picture(1200, 900, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    RenderScheduleChart(painter, QRectF(picture.rect()), schedule, ChartStyle::ForPaper());
  }
}
BENCHMARK(BM_ScheduleChartRendered)->Arg(360)->Arg(10000)->Unit(benchmark::kMillisecond);

// The chart tab opened in a shown window: the charts built and painted.
void BM_ScheduleChartTabShown(benchmark::State& state) {
  const Schedule schedule = Plan(state);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<ScheduleWindow>(schedule, nullptr);
    window->show();
    QApplication::processEvents();
    state.ResumeTiming();
    window->showView(ScheduleView::Chart);
    QApplication::processEvents();
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScheduleChartTabShown)->Arg(10000)->Unit(benchmark::kMillisecond);

// The Chart key's window for the statistics worksheet's scatter and fit: the
// window shown on its chart tab, the plot built and painted.
void BM_StatisticsScatterWindowShown(benchmark::State& state) {
  std::mt19937 random(16);
  std::normal_distribution<double> noise(0, 3);
  DataSet data;
  for (int k = 0; k < state.range(0); ++k) {
    data.x.push_back(k * 0.01);
    data.y.push_back(2 + 0.5 * k * 0.01 + noise(random));
  }
  const ChartOutcome outcome = StatisticsChart(data, RegressionModel::Linear, 5, NAN);
  const Schedule* schedule = std::get_if<Schedule>(&outcome);
  if (schedule == nullptr) {
    state.SkipWithError("no chart");
    return;
  }
  for (auto _ : state) {
    ScheduleWindow window(*schedule, nullptr);
    window.showView(ScheduleView::Chart);
    window.show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_StatisticsScatterWindowShown)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vertora

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform warns about every window it shows.
void DropOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QStringLiteral("does not support propagateSizeHints"))) return;
  g_defaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_defaultHandler = qInstallMessageHandler(DropOffscreenNoise);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
