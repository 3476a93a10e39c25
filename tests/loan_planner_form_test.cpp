// The loan planner form end to end: the schedule its runs show (the JSON
// "table" of vertora-calc and the --table output) and how it reads its
// texts. The worked figures are in tests/examples/loan_planner.jsonl.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/batch.h"
#include "finance/decimal_text.h"
#include "tests/calc_run.h"

namespace vertora {
namespace {

using nlohmann::json;

// Wraps the given fields in a batch request that fills the LOAN_PLANNER form and presses its ok
// button once. Every test below that goes through the batch path sends its case through this one
// calculation.
json PlannerRequest(const json& fields) {
  return {{"form", "LOAN_PLANNER"}, {"fields", fields}, {"press", {"ok"}}};
}

// Reads a money text as whole cents, for example "336.11" as 33611. If the text does not parse,
// the test fails with the text and the value is -1, so the sums after it go on but cannot match.
std::int64_t Cents(const json& text) {
  const std::string digits = text.get<std::string>();
  // Each byte is widened to one UTF-16 unit, which holds for the ASCII digits, point and sign
  // these texts contain.
  const auto cents = ParseCents(std::u16string(digits.begin(), digits.end()));
  EXPECT_TRUE(cents.has_value()) << digits;
  return cents.value_or(-1);
}

// Every row's arithmetic and the totals, as a reader of the table checks them.
TEST(LoanPlannerTable, EveryRowAddsUpAndTheTotalsReconcile) {
  // The first two cases give the same extras, 10000.00 on payment 12 and 150.00 on each of
  // payments 24 to 36. One separates them with "; " and leaves the effect unset; the other uses a
  // newline and lowers the payment. The other cases cover a linear loan at 0 % with an odd cent, a
  // linear loan at 26 payments a year with an extra on every payment, and a dated loan at 2 a year
  // that a 4000.00 extra ends early.
  const json cases[] = {
      {{"amount", "200000"}, {"rate", "6"}, {"payments", "360"}, {"extra", "12:10000; 24-36:150"}},
      {{"amount", "200000"},
       {"rate", "6"},
       {"payments", "360"},
       {"extra", "12:10000\n24-36:150"},
       {"extra_effect", "payment"}},
      {{"amount", "1000.05"}, {"rate", "0"}, {"payments", "2"}, {"type", "linear"}},
      {{"amount", "54321.99"},
       {"rate", "3.875"},
       {"payments", "130"},
       {"per_year", "26"},
       {"type", "linear"},
       {"extra", "1-130:77.77"},
       {"extra_effect", "payment"}},
      {{"amount", "5000"},
       {"rate", "12.5"},
       {"payments", "8"},
       {"per_year", "2"},
       {"first_date", "2028-08-31"},
       {"extra", "3:4000"}},
  };
  for (const json& fields : cases) {
    SCOPED_TRACE(fields.dump());
    // The outcome is dumped and parsed again, so the checks see the JSON as a reader of the batch
    // output would.
    const json outcome = json::parse(RunBatchRequest(PlannerRequest(fields)).dump());
    // An empty messages array means every input was accepted. A refused input yields a message and
    // no table, as NoneWhenAnInputIsRefused shows.
    ASSERT_EQ(outcome["messages"], json::array());
    ASSERT_TRUE(outcome.contains("table"));
    const json& table = outcome["table"];
    // A Date column only when there are dates.
    const bool dated = fields.contains("first_date");
    const json columns =
        dated ? json({"number", "date", "payment", "interest", "principal", "extra", "balance"})
              : json({"number", "payment", "interest", "principal", "extra", "balance"});
    EXPECT_EQ(table["columns"], columns);
    // The date column shifts every money column right by one. Dated, the columns are payment 2,
    // interest 3, principal 4, extra 5 and balance 6; undated, each is one less.
    const std::size_t payment = dated ? 2 : 1;
    const std::size_t interestAt = payment + 1, principal = payment + 2, extra = payment + 3,
                      balanceAt = payment + 4;
    const json& rows = table["rows"];
    // Result 1581 must be the row count, written as text.
    ASSERT_EQ(std::to_string(rows.size()), outcome["results"]["1581"]);

    // The balance starts at the amount and is replayed row by row, so each row's balance is
    // checked against the rows before it, not only against itself.
    std::int64_t balance = Cents(fields["amount"]);
    const std::int64_t amount = balance;
    std::int64_t interest = 0, paid = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const json& row = rows[i];
      SCOPED_TRACE(row.dump());
      EXPECT_EQ(row[0], std::to_string(i + 1));
      for (std::size_t column = payment; column <= balanceAt; ++column) {
        EXPECT_NE(row[column], "-0.00");
      }
      EXPECT_EQ(Cents(row[payment]), Cents(row[principal]) + Cents(row[interestAt]));
      // The balance falls by the principal and the extra; the interest part of the payment never
      // reduces it.
      balance -= Cents(row[principal]) + Cents(row[extra]);
      EXPECT_EQ(Cents(row[balanceAt]), balance);
      interest += Cents(row[interestAt]);
      paid += Cents(row[payment]) + Cents(row[extra]);
    }
    EXPECT_EQ(rows.back()[balanceAt], "0.00");
    EXPECT_EQ(Cents(outcome["results"]["1582"]), interest);
    EXPECT_EQ(Cents(outcome["results"]["1583"]), paid);
    // Everything paid equals the amount plus the interest, to the cent: no rounding cent is lost
    // or added across the schedule.
    EXPECT_EQ(paid, amount + interest);
    EXPECT_EQ(outcome["results"]["1579"], rows.front()[payment]);
    EXPECT_EQ(outcome["results"]["1580"], rows.back()[payment]);
    // Result 1584 holds the last row's date on a dated loan and "" when there are no dates.
    EXPECT_EQ(outcome["results"]["1584"], dated ? rows.back()[1] : json(""));
  }
}

// Money and the rate are taken as typed, not as the doubles the texts read as.
TEST(LoanPlannerTable, ShowsTheInputsAsTheScheduleReadThem) {
  // The second argument receives the schedule the run showed, so the test can read the inputs as
  // the schedule echoes them.
  std::optional<Schedule> shown;
  // The texts are irregular on purpose: an amount with three decimals, a rate with a leading and a
  // trailing zero, and extras with spaces and an empty entry between ";;". The expected inputs
  // show 1000.005 as 1000.01, the rate as 7.5 %, and the extras rewritten as "3:10.01; 4-6:1.00"
  // with the empty entry gone. Type, which was not given, shows as annuity.
  RunBatchRequest(PlannerRequest({{"amount", "1000.005"},
                                  {"rate", "07.50"},
                                  {"payments", "24"},
                                  {"per_year", "4"},
                                  {"extra", " 3 : 10.005 ;; 4-6:1"},
                                  {"extra_effect", "payment"}}),
                  &shown);
  ASSERT_TRUE(shown.has_value());
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(shown->inputs, (std::vector<Pair>{{"Amount", "1000.01"},
                                              {"Rate", "7.5 %"},
                                              {"Payments", "24"},
                                              {"Per year", "4"},
                                              {"Type", "annuity"},
                                              {"Extras", "3:10.01; 4-6:1.00"},
                                              {"Extra effect", "payment"}}));
  EXPECT_EQ(shown->chart.rowsPerYear, 4);
}

// The two refused cases are zero payments, and an extra on payment 4 of a three-payment loan. Each
// must yield exactly one message and no table.
TEST(LoanPlannerTable, NoneWhenAnInputIsRefused) {
  for (const json& fields :
       {json{{"amount", "1000"}, {"rate", "5"}, {"payments", "0"}},
        json{{"amount", "1000"}, {"rate", "5"}, {"payments", "3"}, {"extra", "4:1"}}}) {
    const json outcome = json::parse(RunBatchRequest(PlannerRequest(fields)).dump());
    EXPECT_EQ(outcome["messages"].size(), 1u) << fields.dump();
    EXPECT_FALSE(outcome.contains("table")) << fields.dump();
  }
}

// 1000.00 at 5 % over 3 months pays 336.11 twice, and the last payment of 336.12 takes the cent
// left by rounding. The dates run Jan 31, Feb 28, Mar 31: February clamps to its last day, and
// March goes back to the 31st. Only the header and the rows are written to standard output.
TEST(LoanPlannerCalc, TableCsvWritesTheScheduleAlone) {
  const CalcRun run = Calc({"LOAN_PLANNER", "amount=1000", "rate=5", "payments=3",
                            "first_date=2027-01-31", "--table", "csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "number,date,payment,interest,principal,extra,balance\n"
            "1,2027-01-31,336.11,4.17,331.94,0.00,668.06\n"
            "2,2027-02-28,336.11,2.78,333.33,0.00,334.73\n"
            "3,2027-03-31,336.12,1.39,334.73,0.00,0.00\n");
}

// 10000.00 at 0 % over 7 payments is 1428.57 six times, which leaves 1428.58 for row 7 (6 ×
// 1428.57 + 1428.58 = 10000.00). The inputs are printed as "Label: value" lines before the rows.
TEST(LoanPlannerCalc, TableTextAlignsTheColumnsUnderTheInputs) {
  const CalcRun run =
      Calc({"LOAN_PLANNER", "amount=10000", "rate=0", "payments=7", "--table", "text"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Amount: 10000.00\nRate: 0 %\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  7   1428.58      0.00    1428.58   0.00     0.00\n"), std::string::npos)
      << run.out;
}

// A refused run exits with status 1 and writes nothing to standard output. Standard error gets the
// form's own message first, then the line saying no schedule was shown.
TEST(LoanPlannerCalc, TableOfARefusedRunSaysWhyOnStandardError) {
  const CalcRun run =
      Calc({"LOAN_PLANNER", "amount=1000", "rate=5", "payments=3", "extra=9:1", "--table", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "vertora-calc: Extra repayments: in \"9:1\", payment 9 does not exist: the payments "
            "are numbered from 1 to 3.\n"
            "vertora-calc: the form showed no schedule\n");
}

}  // namespace
}  // namespace vertora
