// Loan schedules at their largest: 10000 weekly payments with extras, built
// (twice: with the extras and without, for the interest saved), and shown as
// the table of texts the hosts draw.
// Target: the build under 2 ms.
#include <benchmark/benchmark.h>

#include "finance/loan_schedule.h"

namespace vertora {
namespace {

// A billion at 7.25 % over 10000 weeks, dated, with an extra every week and a
// large one now and then; `effect` says whether they lower the payment.
LoanRequest LargestLoan(ExtraEffect effect) {
  LoanRequest request{.amountCents = 100'000'000'000,
                      .rate = {725, 2},
                      .payments = kMaxLoanPayments,
                      .perYear = 52,
                      .type = LoanType::Annuity,
                      .firstDate = CivilDate{2027, 1, 31},
                      .effect = effect};
  request.extras.push_back({1, kMaxLoanPayments, 500});
  for (int k = 100; k <= kMaxLoanPayments; k += 250) request.extras.push_back({k, k, 10'000'000});
  return request;
}

void BM_BuildLoanSchedule(benchmark::State& state, ExtraEffect effect, LoanType type) {
  LoanRequest request = LargestLoan(effect);
  request.type = type;
  std::size_t rows = 0;
  for (auto _ : state) {
    const LoanSchedule schedule = BuildLoanSchedule(request);
    rows = schedule.rows.size();
    benchmark::DoNotOptimize(schedule.totalInterest);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_BuildLoanSchedule, AnnuityTerm, ExtraEffect::Term, LoanType::Annuity)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLoanSchedule, AnnuityPayment, ExtraEffect::Payment, LoanType::Annuity)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLoanSchedule, LinearPayment, ExtraEffect::Payment, LoanType::Linear)
    ->Unit(benchmark::kMillisecond);

void BM_LoanScheduleTable(benchmark::State& state) {
  const LoanRequest request = LargestLoan(ExtraEffect::Payment);
  const LoanSchedule schedule = BuildLoanSchedule(request);
  for (auto _ : state) benchmark::DoNotOptimize(LoanScheduleTable(request, schedule));
  state.counters["rows"] = static_cast<double>(schedule.rows.size());
}
BENCHMARK(BM_LoanScheduleTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vertora
