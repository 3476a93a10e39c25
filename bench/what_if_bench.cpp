// What-if tables and goal seek.
// Targets: a 100 x 100 grid of the mortgage form under 20 ms; goal seek on
// any form under 100 us.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/catalogue.h"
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
