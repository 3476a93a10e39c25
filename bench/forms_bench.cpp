// The calculator layer: the three input rules, the payment plan text, and
// one press of a two-input form on the memory host.
// Targets: a 10000-row plan well under 16 ms (one frame); a press in
// microseconds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/catalogue.h"
#include "forms/calculator_form.h"
#include "forms/memory_host.h"
#include "investment/payment_plan.h"

namespace vertora {
namespace {

// Texts a user types, accepted and rejected, short and long.
const std::vector<std::u16string>& FieldTexts() {
  static const std::vector<std::u16string> texts = {u"0",
                                                    u"1500",
                                                    u"-15",
                                                    u"0.05",
                                                    u"1234567.89",
                                                    u"007.50",
                                                    u"-.5",
                                                    u"-",
                                                    u"",
                                                    u"12a",
                                                    u"1 000",
                                                    u"1e5",
                                                    u"\uFF11\uFF12",
                                                    u"5,5",
                                                    std::u16string(400, u'9'),
                                                    u"-12345.6789"};
  return texts;
}

// Every text once per iteration; the counter is texts per second.
void BM_InputRule(benchmark::State& state, InputRule rule) {
  const auto& texts = FieldTexts();
  for (auto _ : state) {
    for (const auto& text : texts) benchmark::DoNotOptimize(Accepts(rule, text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK_CAPTURE(BM_InputRule, IsNaturalText, InputRule::Natural);
BENCHMARK_CAPTURE(BM_InputRule, IsUnsignedRealText, InputRule::UnsignedReal);
BENCHMARK_CAPTURE(BM_InputRule, IsSignedRealText, InputRule::SignedReal);

// 100000 borrowed at 0.5 % a month for 360 months (30 years), and the longest plan.
void BM_BuildPaymentPlanText(benchmark::State& state) {
  const MortgagePlanInput input{100000, 0.5, static_cast<double>(state.range(0))};
  for (auto _ : state) benchmark::DoNotOptimize(BuildPaymentPlanText(input));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPaymentPlanText)
    ->ArgName("rows")
    ->Arg(360)
    ->Arg(kMaxPlanPeriods)
    ->Unit(benchmark::kMicrosecond);

// One press of OK on ROA_3_2: read and test two fields, divide, format, write.
void BM_PressRoa(benchmark::State& state) {
  CalculatorForm form(*FindForm("ROA_3_2"));
  MemoryHost host;
  host.setItemText(1017, u"-15234.56");
  host.setItemText(1018, u"300000");
  for (auto _ : state) host.press(form, kOkButton);
  if (host.itemText(1020) != u"-5.08") state.SkipWithError("wrong result");
}
BENCHMARK(BM_PressRoa);

}  // namespace
}  // namespace vertora
