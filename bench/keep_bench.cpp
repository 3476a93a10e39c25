// One press with its tape entry: the run the entry records, the entry, and
// its line appended and synced, in a folder on the disk of the current
// directory (a tmpfs would make the sync free). Target: under 2 ms median.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "app/catalogue.h"
#include "forms/field_keys.h"
#include "keep/tape_file.h"

namespace vertora {
namespace {

void BM_PressWithSyncedTapeEntry(benchmark::State& state) {
  std::string folder = (std::filesystem::current_path() / "keep-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no folder for the tape");
    return;
  }
  TapeFile tape(std::filesystem::path(folder) / "tape.jsonl");
  const FormSpec& tvm = *FindForm("TVM");
  HeadlessRequest request;
  for (const Input* input : DistinctInputs(tvm)) request.fields.emplace_back(input->id, u"");
  const auto set = [&](std::string_view name, std::u16string_view text) {
    for (auto& [id, shown] : request.fields)
      if (id == tvm.inputNamed(name)->id) shown = text;
  };
  set("n", u"360");
  set("i", u"6");
  set("pv", u"200000");
  set("fv", u"0");
  request.presses = {tvm.sectionNamed("solve_pmt")->button};
  for (auto _ : state) {
    const HeadlessOutcome outcome = RunHeadless(tvm, request);
    const std::string fault = tape.append(TapeEntryOf(tvm, request, outcome, LocalTimeNow()));
    if (!fault.empty()) state.SkipWithError(fault.c_str());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PressWithSyncedTapeEntry)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vertora
