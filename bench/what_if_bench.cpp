// What-if tables and goal seek.
// Targets: a 100 x 100 grid of the mortgage form under 20 ms; the largest
// table allowed (1,000,000 figures) in seconds and a few hundred MB; goal
// seek on any form under 100 us.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "app/catalogue.h"
#include "forms/goal_seek.h"
#include "forms/schedule.h"
#include "forms/what_if.h"

namespace vertora {
namespace {

// Rates 0.01 to 1.00 % a period by 100 terms of 12 to 1200 periods.
void BM_WhatIfMortgageGrid(benchmark::State& state) {
  const FormSpec& form = *FindForm("PASKOLOS_6_7");
  const WhatIfRequest request{&form,
                              {{1442, u"200000"}},
                              {{form.inputNamed("interest_rate_pct"), ValuesOf("0.01:1.00:0.01")},
                               {form.inputNamed("periods"), ValuesOf("12:1200:12")}},
                              {form.resultNamed("period_payment")}};
  for (auto _ : state) benchmark::DoNotOptimize(RunWhatIf(request));
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_WhatIfMortgageGrid)->Unit(benchmark::kMillisecond);

// The largest tables allowed, through to the schedule the window and
// --table show: ROA over a million net profits, and every one of the 17
// statistics over 58,823 values of x. Peak memory is the process's: run
// one at a time (--benchmark_filter=WhatIfLargest/Roa) for its own figure.
struct LargestCase {
  const char* form;
  std::vector<std::pair<int, std::u16string>> fields;
  const char* input;
  const char* values;
  std::vector<const char*> results;  // all of the section's when empty
};

void BM_WhatIfLargestTable(benchmark::State& state, const LargestCase& c) {
  const FormSpec& form = *FindForm(c.form);
  WhatIfRequest request{&form, c.fields, {{form.inputNamed(c.input), ValuesOf(c.values)}}, {}};
  for (const char* name : c.results) request.results.push_back(form.resultNamed(name));
  if (request.results.empty()) {
    for (const Result& result : form.sections.front().results) request.results.push_back(&result);
  }
  std::size_t figures = 0;
  for (auto _ : state) {
    const WhatIfGrid grid = RunWhatIf(request);
    const Schedule schedule = WhatIfSchedule(grid, request.fields);
    figures = grid.cells.size() * grid.cells.front().size();
    benchmark::DoNotOptimize(schedule.rows.data());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["figures"] = static_cast<double>(figures);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK_CAPTURE(BM_WhatIfLargestTable, Roa,
                  LargestCase{
                      "ROA_3_2", {{1018, u"300"}}, "net_profit", "1:1000000:1", {"roa_pct"}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(
    BM_WhatIfLargestTable, StatisticsEveryResult,
    LargestCase{"STATISTICS", {{1661, u"1,2;2,4.5;3,5.5;4,8.25;5,9.75"}}, "x_new", "0:58822:1", {}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

struct SeekCase {
  const char* form;
  std::vector<std::pair<int, std::u16string>> fields;
  const char* input;
  const char* result;
  double target;
};

void BM_GoalSeek(benchmark::State& state, const SeekCase& c) {
  const FormSpec& form = *FindForm(c.form);
  const GoalSeekRequest request{&form, c.fields, form.inputNamed(c.input),
                                form.resultNamed(c.result), c.target};
  for (auto _ : state) benchmark::DoNotOptimize(GoalSeek(request));
}
BENCHMARK_CAPTURE(BM_GoalSeek, Roa,
                  SeekCase{"ROA_3_2", {{1018, u"300"}}, "net_profit", "roa_pct", 15})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoalSeek, MortgageRate,
                  SeekCase{"PASKOLOS_6_7",
                           {{1442, u"200000"}, {1444, u"360"}},
                           "interest_rate_pct",
                           "period_payment",
                           1199.10})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(
    BM_GoalSeek, MortgagePeriods,
    SeekCase{
        "PASKOLOS_6_7", {{1442, u"200000"}, {1443, u"0.5"}}, "periods", "period_payment", 1300})
    ->Unit(benchmark::kMicrosecond);
// The rate of a 360-payment loan: every press runs the worksheet's own rate solver.
BENCHMARK_CAPTURE(BM_GoalSeek, TvmPresentValue,
                  SeekCase{
                      "TVM", {{1511, u"360"}, {1512, u"6"}, {1515, u"0"}}, "pv", "pmt", -1199.10})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoalSeek, CashFlowsTwoRoots,
                  SeekCase{
                      "CASH_FLOWS", {{1561, u"12"}, {1562, u"-100;230;-132"}}, "rate", "npv", 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vertora
