// What-if tables and goal seek: the decimal steps, the grid through
// vertora-calc against single runs of the form, and goal seek's solutions,
// notes and messages.
#include "forms/what_if.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/catalogue.h"
#include "cli/usage_error.h"
#include "cli/what_if_run.h"
#include "forms/goal_seek.h"
#include "tests/calc_run.h"

namespace vertora {
namespace {

using nlohmann::json;

// Each range is from:to:step, and its values are built in exact decimals with a fixed number of
// decimals. For example, "1:2:0.3" gives 1.0, 1.3, 1.6 and 1.9, because the next step, 2.2, passes
// the end. In "-0.1:0.1:0.1" the middle value is written 0.0. Comma lists are split and trimmed,
// and their items need not be numbers.
TEST(WhatIfValues, StepInExactDecimalAndStopBeforeTo) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"0.25:0.75:0.05",
       {"0.25", "0.30", "0.35", "0.40", "0.45", "0.50", "0.55", "0.60", "0.65", "0.70", "0.75"}},
      {"120:360:120", {"120", "240", "360"}},
      {"1:2:0.3", {"1.0", "1.3", "1.6", "1.9"}},  // 2 is not reached: the last value before it
      {"5:1:-2", {"5", "3", "1"}},
      {"-0.1:0.1:0.1", {"-0.1", "0.0", "0.1"}},
      {"3:3:1", {"3"}},
      {" 120, 240 ,360", {"120", "240", "360"}},
      {"end,begin", {"end", "begin"}},
      {"0.1:0.3:0.1", {"0.1", "0.2", "0.3"}},  // 0.1 + 0.2 in doubles would miss 0.3
  };
  for (const Case& c : cases) EXPECT_EQ(ValuesOf(c.text), c.values) << c.text;
}

// Refused here: empty text, a zero step or one pointing away from `to`, two or four parts, words,
// exponent notation, empty list items, and a range of 1,000,001 values. A step too fine to hold
// exactly is refused too.
TEST(WhatIfValues, BadRangesAndListsAreErrors) {
  for (const char* text :
       {"", "1:2:0", "1:2:-1", "2:1:1", "1:2", "1:2:3:4", "a:2:1", "1:2:1e-3", "1,,2", "1,",
        "0:1000000:1", "1..2:3:1", "1:2:0.0000000000000000000000000000001",
        // 30 digits each, but 57 once the step's decimals are lined up: past what is exact
        "0.250:175111505545555579.00:1.11111111111117533136336360"}) {
    EXPECT_THROW(ValuesOf(text), WhatIfError) << text;
  }
  // ParseVary needs a name before '='. ParseTarget needs a name and a plain decimal value, so
  // exponent form is refused while a negative value such as -15.5 is read.
  EXPECT_THROW(ParseVary("=1:2:1"), WhatIfError);
  EXPECT_THROW(ParseVary("rate"), WhatIfError);
  EXPECT_EQ(ParseVary("rate=1,2").input, "rate");
  EXPECT_THROW(ParseTarget("roa_pct=1e3"), WhatIfError);
  EXPECT_THROW(ParseTarget("roa_pct"), WhatIfError);
  EXPECT_DOUBLE_EQ(ParseTarget("roa_pct=-15.5").value, -15.5);
}

// The single run of a form that a cell must equal.
std::string SingleRun(const std::vector<std::string>& args, const std::string& result) {
  // With --json the run prints its results keyed by result id, so the cell is looked up by the
  // result's id rather than its label. args.front() must be the form's class name for FindForm.
  std::vector<std::string> withJson = args;
  withJson.push_back("--json");
  const CalcRun run = Calc(withJson);
  EXPECT_EQ(run.status, 0) << run.err;
  const json outcome = json::parse(run.out);
  const FormSpec* form = FindForm(args.front());
  return outcome["results"][std::to_string(form->resultNamed(result)->id)];
}

TEST(WhatIfTable, EveryCellIsASingleRunOfTheForm) {
  struct Case {
    std::vector<std::string> fixed;
    std::string rows, columns, result, press;
    std::size_t rowCount, columnCount;
  };
  // The first grid is 11 rates (0.25 to 0.75 by 0.05) by 3 periods. The second is 5 rates (4 to 8)
  // by 3 present values (100000 to 300000).
  const Case cases[] = {
      {{"PASKOLOS_6_7", "mortgage_amount=200000"},
       "interest_rate_pct=0.25:0.75:0.05",
       "periods=120,240,360",
       "period_payment",
       "ok",
       11,
       3},
      {{"TVM", "n=360", "fv=0", "p_y=12", "timing=begin"},
       "i=4:8:1",
       "pv=100000:300000:100000",
       "pmt",
       "solve_pmt",
       5,
       3},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.fixed;
    // The first --vary gives the rows and the second gives the columns.
    args.insert(args.end(),
                {"--vary", c.rows, "--vary", c.columns, "--result", c.result, "--table", "csv"});
    const CalcRun run = Calc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    // One header line plus one line per row value.
    ASSERT_EQ(lines.size(), c.rowCount + 1);
    // The values are recomputed with ValuesOf so the expected header and row labels use the same
    // decimal forms as the table.
    const std::vector<std::string> rowValues = ValuesOf(c.rows.substr(c.rows.find('=') + 1));
    const std::vector<std::string> columnValues =
        ValuesOf(c.columns.substr(c.columns.find('=') + 1));
    const std::string rowName = c.rows.substr(0, c.rows.find('='));
    const std::string columnName = c.columns.substr(0, c.columns.find('='));
    // The header is the row input's name followed by each column value.
    std::string header = rowName;
    for (const auto& value : columnValues) header += "," + value;
    EXPECT_EQ(lines[0], header);
    for (std::size_t r = 0; r < c.rowCount; ++r) {
      std::string expected = rowValues[r];
      for (std::size_t k = 0; k < c.columnCount; ++k) {
        // Each cell is checked against a separate run that fixes both varied inputs to that row's
        // and column's values and presses the case's key.
        std::vector<std::string> single = c.fixed;
        single.insert(single.end(), {rowName + "=" + rowValues[r],
                                     columnName + "=" + columnValues[k], "--press", c.press});
        expected += "," + SingleRun(single, c.result);
      }
      EXPECT_EQ(lines[r + 1], expected);
    }
  }
}

TEST(WhatIfTable, OneInputHasAColumnPerResultAndRejectionsGiveNaNAndANote) {
  // With only one varied input, each requested result becomes a column. "1566" asks by id for the
  // result the header names nfv. Flows of -100 then 110 are worth 10.00 at 0 % and 0.00 at 10 %.
  const CalcRun csv = Calc({"CASH_FLOWS", "flows=-100;110", "--vary", "rate=0,10", "--result",
                            "npv,1566", "--table", "csv"});
  EXPECT_EQ(csv.out, "rate,npv,nfv\n0,10.00,10.00\n10,0.00,0.00\n");

  // A value the form rejects, here "x", gives NaN in its cell and puts the form's message, tagged
  // with the input and value, into the note. The run itself still exits 0. Net profits of 1 and 2
  // on 300 of assets give 0.33 and 0.67.
  const CalcRun rejected = Calc({"ROA_3_2", "total_assets=300", "--vary", "net_profit=1,x,2",
                                 "--result", "roa_pct", "--json"});
  ASSERT_EQ(rejected.status, 0) << rejected.err;
  const json grid = json::parse(rejected.out);
  EXPECT_EQ(grid["cells"], json::parse(R"([["0.33"], ["NaN"], ["0.67"]])"));
  // With a single varied input there is no columns axis, so the field is null.
  EXPECT_EQ(grid["columns"], nullptr);
  EXPECT_EQ(grid["rows"]["input"], "net_profit");
  EXPECT_EQ(grid["note"], "net_profit x: Net profit must be real number !!!");
}

// CSV keeps the field names; the table people read speaks the form's labels.
TEST(WhatIfTable, TheTextTableSpeaksTheFormsLabels) {
  const CalcRun text = Calc({"TVM", "n=360", "pv=200000", "fv=0", "--vary", "i=5,6", "--result",
                             "pmt", "--table", "text"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The text table also lists each fixed field with its label and value above the grid.
  EXPECT_NE(text.out.find("Present value (PV): 200000\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Annual interest rate % (I/Y)  Payment per period (PMT)\n"),
            std::string::npos)
      << text.out;
  const CalcRun csv = Calc({"TVM", "n=360", "pv=200000", "fv=0", "--vary", "i=5,6", "--result",
                            "pmt", "--table", "csv"});
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "i,pmt");
}

TEST(WhatIfTable, UsageErrors) {
  // Each case must exit with status 2 and print a single line on stderr. The two size cases sit
  // just past a million: 1000 x 1001 = 1,001,000 cells, and 58,824 x 17 = 1,000,008 figures. The
  // cases also cover varying one input twice, a repeated result, --press together with --vary, and
  // --seek without a target or with a target that has no value.
  const std::vector<std::vector<std::string>> cases = {
      {"ROA_3_2", "--vary", "net_profit=1:2:0", "--result", "roa_pct"},  // zero step
      {"ROA_3_2", "--vary", "net_profit=2:1:1", "--result", "roa_pct"},  // wrong sign
      {"TVM", "--vary", "pmt=1,2", "--result", "pmt"},                   // not read by solve_pmt
      {"TVM", "--vary", "n=1,2", "--result", "pmt,pv"},                  // two sections
      {"ROA_3_2", "--vary", "nope=1,2", "--result", "roa_pct"},          // unknown input
      {"ROA_3_2", "--vary", "net_profit=1,2", "--result", "nope"},       // unknown result
      {"ROA_3_2", "--vary", "net_profit=1,2"},                           // no result
      {"ROA_3_2", "--vary", "net_profit=0:999:1", "--vary", "total_assets=0:1000:1", "--result",
       "roa_pct"},  // 1000 x 1001 cells
      // 58,824 rows of 17 results: the cap counts figures
      {"STATISTICS", "data=1;2", "--vary", "x_new=0:58823:1", "--result",
       "n,mean_x,sd_x,sigma_x,sum_x,sum_x2,mean_y,sd_y,sigma_y,sum_y,sum_y2,a,b,r,r2,y_predicted,"
       "x_predicted"},
      {"ROA_3_2", "--vary", "net_profit=1,2", "--result", "roa_pct,1020"},  // asked twice
      {"ROA_3_2", "--vary", "net_profit=1", "--vary", "net_profit=2", "--result", "roa_pct"},
      {"ROA_3_2", "--vary", "net_profit=1", "--vary", "total_assets=2", "--result",
       "roa_pct,roa_pct"},
      {"ROA_3_2", "--vary", "net_profit=1", "--result", "roa_pct", "--press", "ok"},
      {"ROA_3_2", "--seek", "net_profit"},
      {"ROA_3_2", "--seek", "net_profit", "--target", "roa_pct"},
      {"CASH_FLOWS", "--seek", "flows", "--target", "npv=0"},  // not a number input
  };
  for (const auto& args : cases) {
    const CalcRun run = Calc(args);
    // args[2] is printed to say which case failed.
    EXPECT_EQ(run.status, 2) << args[2];
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  }
}

TEST(WhatIfTable, ProgressIsToldEachCellAndCanStopTheRun) {
  const FormSpec& form = *FindForm("ROA_3_2");
  // One varied input of 100 values and one result make 100 cells, so total is 100 on every call.
  const WhatIfRequest request{&form,
                              {{1018, u"300"}},
                              {{form.inputNamed("net_profit"), ValuesOf("1:100:1")}},
                              {form.resultNamed("roa_pct")}};
  std::vector<std::size_t> seen;
  // RunWhatIf calls the callback after each cell, with `done` counting from 1. Returning true lets
  // the run go on.
  RunWhatIf(request, [&seen](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 100u);
    seen.push_back(done);
    return true;
  });
  ASSERT_EQ(seen.size(), 100u);
  EXPECT_EQ(seen.front(), 1u);
  EXPECT_EQ(seen.back(), 100u);
  // Returning false, here at done 10, stops the run by throwing WhatIfCancelled.
  EXPECT_THROW(RunWhatIf(request, [](std::size_t done, std::size_t) { return done < 10; }),
               WhatIfCancelled);
}

// A slow form's table is refused once its first cells show it would run too long.
TEST(WhatIfTable, TheCommandLineRefusesATableThatWouldRunTooLong) {
  const FormSpec& form = *FindForm("LOAN_PLANNER");
  WhatIfOptions options;
  options.fields = {"amount=200000", "rate=6"};
  // 1001 payment counts by 5 rates make 5005 cells, against a limit of half a second.
  options.vary = {"payments=9000:10000:1", "rate=1:5:1"};
  options.results = "payment";
  options.secondsAllowed = 0.5;
  std::ostringstream out, err;
  try {
    // RunWhatIfTable must throw UsageError before writing anything, which is why `out` is checked
    // empty below.
    RunWhatIfTable(form, options, out, err);
    // Reached only if no exception was thrown.
    ADD_FAILURE() << "a run of some 30 s went ahead";
  } catch (const UsageError& error) {
    EXPECT_NE(std::string(error.what()).find("the table would take about "), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(out.str(), "");
}

TEST(GoalSeek, FindsTheInputThatShowsTheTarget) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLine, resultLine;
  };
  // The first output line is the sought input with its found value, and the target result's line
  // must appear somewhere in the output. 45 on 300 of assets is 15 %. The 15.001 target still
  // gives 45 because the result only shows 15.00. The LOAN_PLANNER answers show the amount to
  // cents and the rate to four decimals.
  const Case cases[] = {
      {{"ROA_3_2", "total_assets=300", "--seek", "net_profit", "--target", "roa_pct=15"},
       "net_profit=45",
       "ROA (Return on Assets) % (1020): 15.00"},
      {{"PASKOLOS_6_7", "mortgage_amount=200000", "periods=360", "--seek", "interest_rate_pct",
        "--target", "period_payment=1199.10"},
       "interest_rate_pct=0.5",
       "Period payment value (1445): 1199.10"},
      // A target with more decimals than the result shows: the figure the form shows for it.
      {{"ROA_3_2", "total_assets=300", "--seek", "net_profit", "--target", "roa_pct=15.001"},
       "net_profit=45",
       "ROA (Return on Assets) % (1020): 15.00"},
      // A solver's result: the rate at which the payment is 1199.10.
      {{"TVM", "n=360", "pv=200000", "fv=0", "--seek", "i", "--target", "pmt=-1199.10"},
       "i=6",
       "Payment per period (PMT) (1514): -1199.10"},
      // Texts that are figures: a loan's amount, counted in cents, and its rate.
      {{"LOAN_PLANNER", "amount=1000", "rate=5", "payments=3", "--seek", "amount", "--target",
        "payment=400"},
       "amount=1190.08",
       "Payment (1579): 400.00"},
      {{"LOAN_PLANNER", "amount=200000", "rate=6", "payments=360", "--seek", "rate", "--target",
        "payment=1000"},
       "rate=4.3871",
       "Payment (1579): 1000.00"},
  };
  for (const Case& c : cases) {
    const CalcRun run = Calc(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    EXPECT_EQ(lines.front(), c.firstLine);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.resultLine), lines.end()) << run.out;
  }
}

// The starting rate picks which root is returned: from 12 the nearer root is 10, and from 30 it is
// 20. The note names the other root. At 10 %: -100 + 230/1.1 - 132/1.21 = -100 + 209.09 - 109.09 =
// 0.
TEST(GoalSeek, TwoSolutionsTakeTheNearestAndNoteTheOther) {
  // The net present value of -100, 230, -132 is zero at 10 % and at 20 %.
  for (const auto& [start, found, other] :
       {std::tuple("rate=12", "rate=10", "20"), std::tuple("rate=30", "rate=20", "10")}) {
    const CalcRun run = Calc({"CASH_FLOWS", start, "flows=-100;230;-132", "--seek", "rate",
                              "--target", "npv=0", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json outcome = json::parse(run.out);
    EXPECT_EQ("rate=" + outcome["seek"]["value"].get<std::string>(), found);
    EXPECT_EQ(outcome["seek"]["note"],
              "Other values of rate give npv 0.00 too: " + std::string(other) + ".");
    // The printed results are those of the form run at the found value.
    EXPECT_EQ(outcome["results"]["1565"], "0.00");
  }
}

TEST(GoalSeek, UnreachableTargetNamesTheNearestResult) {
  // The payment never falls below the amount over the periods, 555.56.
  const CalcRun run = Calc({"PASKOLOS_6_7", "mortgage_amount=200000", "periods=360", "--seek",
                            "interest_rate_pct", "--target", "period_payment=100"});
  // A failed seek exits with status 1, prints nothing on stdout and writes a single message.
  // 200000 over 360 periods is 555.56, reached at rate 0, the low end of the rate's search range.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "vertora-calc: No value of interest_rate_pct between 0 and 1e15 gives period_payment "
            "100; the nearest result reached is 555.56 (interest_rate_pct 0).\n");

  // With zero assets no net profit gives any figure, and this input's search range runs from -1e15
  // to 1e15.
  const CalcRun noFigure =
      Calc({"ROA_3_2", "total_assets=0", "--seek", "net_profit", "--target", "roa_pct=1"});
  EXPECT_EQ(noFigure.status, 1);
  EXPECT_EQ(noFigure.err,
            "vertora-calc: No value of net_profit between -1e15 and 1e15 gives a figure for "
            "roa_pct.\n");
}

TEST(GoalSeek, WholeInputsTakeTheNearestWholeNumberWithinTheWorkLimit) {
  const FormSpec& form = *FindForm("PASKOLOS_6_7");
  // Fields are given by id. `periods` takes only whole numbers, so the nearest whole count is
  // returned and the message says none gives 1500 exactly.
  GoalSeekRequest request{&form,
                          {{1442, u"200000"}, {1443, u"0.5"}},
                          form.inputNamed("periods"),
                          form.resultNamed("period_payment"),
                          1500};
  const GoalSeekOutcome outcome = GoalSeek(request);
  EXPECT_TRUE(outcome.found);
  EXPECT_EQ(outcome.inputText.find('.'), std::string::npos);
  EXPECT_NE(outcome.message.find("No whole number of periods gives period_payment 1500 exactly"),
            std::string::npos)
      << outcome.message;
  // The search may run slightly past kGoalSeekWorkLimit, but by no more than 40 evaluations.
  EXPECT_LE(outcome.evaluations, kGoalSeekWorkLimit + 40);
}

}  // namespace
}  // namespace vertora
