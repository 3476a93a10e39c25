// The tape window on Qt's offscreen platform (unless QT_QPA_PLATFORM names
// another): from the first open (the tape read from disk) to the window
// shown with its newest entries painted, for a 100,000-entry tape.
// Target: under 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <fstream>

#include "keep/tape.h"
#include "platform/keeping/form_keeper.h"
#include "platform/keeping/tape_window.h"

namespace vertora {
namespace {

void WriteTape(const QString& folder, int entries) {
  std::ofstream tape(QDir(folder).filePath("tape.jsonl").toStdString(), std::ios::binary);
  TapeEntry entry{"2026-03-01T14:05:09+01:00",
                  "TVM",
                  {{"n", "360"},
                   {"i", "6"},
                   {"pv", ""},
                   {"pmt", ""},
                   {"fv", "0"},
                   {"p_y", ""},
                   {"c_y", ""},
                   {"timing", "end"}},
                  {"solve_pmt"},
                  {},
                  {{"pmt", "-599.55"}}};
  for (int i = 0; i < entries; ++i) {
    entry.fields[2].second = std::to_string(100000 + i);
    tape << TapeLine(entry);
  }
}

void BM_TapeWindowOpened(benchmark::State& state) {
  QTemporaryDir folder(QDir::current().filePath("tape-bench-XXXXXX"));
  WriteTape(folder.path(), int(state.range(0)));
  for (auto _ : state) {
    FormKeeper keeper(folder.path());  // a first open: nothing read yet
    TapeWindow window(keeper, nullptr);
    window.show();
    window.view()->viewport()->repaint();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.view()->model()->rowCount());
  }
}
BENCHMARK(BM_TapeWindowOpened)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vertora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
