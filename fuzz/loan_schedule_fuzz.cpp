// A loan from any text "amount|rate|payments|per_year|type|first_date|extra|
// effect" (fields as a form reads them): no crash; every schedule built keeps
// the invariants of loan_invariants.h and its table shows the same cents; a
// loan of ordinary size is never refused as too large, and a refusal leaves
// no rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "finance/loan_schedule.h"
#include "forms/number_text.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/loan_invariants.h"

namespace vertora {
namespace {

std::vector<std::u16string_view> Fields(std::u16string_view text) {
  std::vector<std::u16string_view> fields;
  while (fields.size() < 8) {
    const std::size_t bar = text.find(u'|');
    fields.push_back(text.substr(0, bar));
    text = bar == std::u16string_view::npos ? std::u16string_view() : text.substr(bar + 1);
  }
  return fields;
}

// A natural text as an int, large ones saturated past every limit.
int WholeNumber(std::u16string_view text) {
  long value = 0;
  for (char16_t c : text) value = std::min(value * 10 + (c - u'0'), 1'000'000'000L);
  return static_cast<int>(value);
}

void CheckTable(const LoanRequest& request, const LoanSchedule& schedule) {
  using fuzz::Require;
  const Schedule table = LoanScheduleTable(request, schedule);
  Require(table.rows.size() == schedule.rows.size(), "the table has a line per row");
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const std::vector<std::string>& cells = table.rows[i];
    const LoanRow& row = schedule.rows[i];
    Require(cells.size() == table.columns.size(), "a cell per column");
    const std::int64_t figures[] = {row.payment, row.interest, row.principal, row.extra,
                                    row.balance};
    const std::size_t firstFigure = table.chart.date >= 0 ? 2 : 1;  // after No. and Date
    for (std::size_t k = 0; k < 5; ++k) {
      const std::string& cell = cells[k + firstFigure];
      Require(ParseCents(std::u16string(cell.begin(), cell.end())) == figures[k],
              "a cell reads back as its figure");
    }
  }
}

}  // namespace
}  // namespace vertora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  const std::u16string text = fuzz::TextFromBytes(data, size);
  const std::vector<std::u16string_view> field = Fields(text);

  const std::optional<std::int64_t> amount = ParseCents(field[0]);
  const std::optional<DecimalRate> rate = ParseDecimalRate(field[1]);
  if (!amount || !rate || !IsNaturalText(field[2])) return 0;
  LoanRequest request{.amountCents = *amount, .rate = *rate, .payments = WholeNumber(field[2])};
  if (!field[3].empty()) {
    if (!IsNaturalText(field[3])) return 0;
    request.perYear = WholeNumber(field[3]);
  }
  request.type = field[4] == u"linear" ? LoanType::Linear : LoanType::Annuity;
  if (!field[5].empty()) {
    request.firstDate = ParseIsoDate(field[5]);
    if (!request.firstDate) return 0;
  }
  auto extras = ParseExtraList(field[6], request.payments);
  if (!std::holds_alternative<std::vector<ExtraRepayment>>(extras)) return 0;
  request.extras = std::get<std::vector<ExtraRepayment>>(std::move(extras));
  request.effect = field[7] == u"payment" ? ExtraEffect::Payment : ExtraEffect::Term;

  const LoanSchedule schedule = BuildLoanSchedule(request);
  const bool valid = request.amountCents > 0 && request.payments >= 1 &&
                     request.payments <= kMaxLoanPayments && IsPaymentFrequency(request.perYear);
  if (!valid || !schedule.error.empty()) {
    Require(!schedule.error.empty() && schedule.rows.empty(), "a refusal says why and has no rows");
    // Ten billion at 1000 % a year paid yearly for 10000 years still fits in 64-bit cents.
    const bool ordinary =
        request.amountCents <= 1'000'000'000'000 && DecimalRateValue(request.rate) <= 1000;
    Require(!valid || !ordinary, "an ordinary loan is never too large");
    return 0;
  }
  const std::string fault = fuzz::LoanScheduleFault(request, schedule);
  Require(fault.empty(), fault.c_str());
  CheckTable(request, schedule);
  return 0;
}
