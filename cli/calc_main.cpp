/*
 * Entry point of vertora-calc. CalcMain ignores SIGPIPE, drops argv[0] and calls RunCalc with the
 * standard streams. RunCalc rejects arguments that are not UTF-8 and parses the rest with CLI11
 * into CalcOptions and two local flags. It answers help, version and parse errors itself, then
 * records which options were given and lets ChosenMode pick and run a mode. Status 2 is a usage
 * error and 1 a failed request or output; a mode's own status survives only if the output then
 * flushes.
 */
#include "cli/calc_main.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "cli/modes/mode.h"
#include "cli/usage_error.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// Used only as the --help footer and never parsed. Its examples and exit-status list stay right
// only if they are edited along with the options in RunCalc and the modes.
constexpr char kExamples[] = R"(Modes:
  vertora-calc --list
      every form, one per line: CLASS<TAB>TEMPLATE<TAB>CAPTION
  vertora-calc --manual DIR
      writes the manual into DIR: index.html and a page per form (what it is
      for, each field and its rule, each result's formula, a worked example)
  vertora-calc --describe ROA_3_2 [--json]
      its sections (button id and name), inputs (id, name, label, rule),
      results (id, name, label, format); --json prints one JSON object
  vertora-calc ROA_3_2 net_profit=-15 total_assets=300
  vertora-calc ROA_3_2 1017=-15 --press ok --json
      sets the fields given, by name or id (others stay empty), presses the
      buttons in order (default the first section's; at most 1000), prints every message
      box, then every result with its label; --json prints the JSON object
      of --batch instead
  vertora-calc ROA_3_2 net_profit=-15 total_assets=300 --explain
      after the results, each result's formula by name and with the numbers
      put in, and its figure; the terms it builds on first; a NaN says why
  vertora-calc TVM n=360 i=6 pv=200000 fv=0 --press solve_pmt
      time value of money: solve any of n, i, pv, pmt, fv from the other four
  vertora-calc CASH_FLOWS rate=10 flows="-1000;500*3"
      net present value, every internal rate of return, MIRR, payback
  vertora-calc LOAN_PLANNER amount=200000 rate=6 payments=360 --table csv
  vertora-calc DEPRECIATION cost=2400 salvage=300 life=10 method=ddb --table text
      a form that shows a schedule writes it as CSV or aligned text
  vertora-calc BOND settlement=2008-02-15 maturity=2017-11-15 coupon=5.75 yield=6.5 \
    --press solve_price
      clean and dirty price, accrued interest, durations, convexity, coupon dates
  vertora-calc DATE date1=2026-01-01 date2=2026-12-31 basis=30/360 --press solve_days
      days between dates (actual or 30/360), a date plus days, weekdays
  vertora-calc STATISTICS data="1,2; 2,4; 3,6" model=lin x_new=4
      mean, sd, sigma and sums of x and y; a, b, r of lin, ln, exp or pwr
  vertora-calc PROFIT_MARGIN cost=75 price=100 --press solve_margin --press solve_markup
      margin and markup from cost and price; price or cost from the margin
  vertora-calc PERCENT_CHANGE old=100 new=121 periods=2 --press solve_pct
      solve any of old, new, pct (per period) and periods from the other three
  vertora-calc BREAK_EVEN fixed_cost=3000 variable_cost=15 price=25 profit=0 \
    --press solve_quantity
      solve any of fixed_cost, variable_cost, price, profit and quantity
  echo '{"form": "ROA_3_2", "fields": {"net_profit": "-15", "1018": "300"}, "press": ["ok"]}' \
    | vertora-calc --batch
      JSON Lines: one output line per request, {"error": ...} for a bad one;
      blank lines are skipped; results are keyed by id; a schedule adds "table"
  vertora-calc loan.vertora [--json] [NAME=TEXT...] [--press BUTTON]
      runs a scenario file saved by the desktop program as one run: its
      fields (those given here take their place) and its keys
  vertora-calc --verify tape.jsonl
      runs every entry of a tape (or JSON Lines requests with "results")
      again and prints each entry whose results differ today; a last line
      cut short is skipped with a note
  vertora-calc ROA_3_2 --csv rows.csv      (or --csv - for standard input)
      header: input names or ids; each row sets them and presses the first
      section (or the --press buttons); out: the input columns, every result
      column (headed by its id), then "messages" ("caption: text" joined with
      " | "; a row with the wrong number of cells or invalid UTF-8 names its
      fault there and the exit status becomes 1)
  vertora-calc PASKOLOS_6_7 mortgage_amount=200000 --vary interest_rate_pct=0.25:0.75:0.05 \
    --vary periods=120,240,360 --result period_payment --table csv
      what-if table: the section of the result runs once per value (two inputs: a
      row per value of the first, a column per value of the second; one input: a
      column per result); "NaN" where the form rejects a value, the first message
      as a note; --table text (the default) or csv, or --json for one object
  vertora-calc ROA_3_2 total_assets=300 --seek net_profit --target roa_pct=15
      goal seek: the value of the input at which the result shows the target,
      searched outward from its current value; prints INPUT=VALUE, then the run

Exit status: 0 done; 1 a request or row erred, an entry differs under
--verify, or the output could not be written; 2 a usage error (an
unreadable --csv file too).)";

// Whether everything written to `out` has gone out; if not, says why on `err`,
// unless the reader went away (a closed pipe), which ends a run as quietly as
// the signal it replaces. Call it right after the writes: errno holds the reason.
bool Flushed(std::ostream& out, std::ostream& err) {
  // A good stream after flush means every write went out. errno is read at once, because later
  // calls may overwrite it.
  if (out.flush()) return true;
  const int reason = errno;
  // With SIGPIPE ignored, a closed pipe shows up here as EPIPE and ends the run without a message.
  // When errno is 0, no reason is appended.
  if (reason != EPIPE) {
    err << "vertora-calc: cannot write the output"
        << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
  }
  return false;
}

// The options that appear on the command line, as the mode table names them.
// A flag counts by its value (--json=false is no --json); an empty CLASS
// is none, so that "nothing to do" tells what to give.
std::vector<std::string> GivenOptions(const CLI::App& app, const CalcOptions& options, bool list,
                                      bool batch) {
  // The order is list, batch, json, explain, then the valued options as listed, then the
  // positionals.
  std::vector<std::string> given;
  if (list) given.emplace_back("--list");
  if (batch) given.emplace_back("--batch");
  // Flags count by their stored value because app.count would also count --json=false.
  if (options.json) given.emplace_back("--json");
  if (options.explain) given.emplace_back("--explain");
  for (const char* option : {"--describe", "--verify", "--manual", "--csv", "--press", "--table",
                             "--vary", "--result", "--seek", "--target"}) {
    // count covers options that take a value, so one given with an empty value still counts as
    // given.
    if (app.count(option) > 0) given.emplace_back(option);
  }
  if (!options.form.empty()) given.emplace_back("CLASS");
  if (!options.fields.empty()) given.emplace_back("NAME=TEXT");
  return given;
}

}  // namespace

int RunCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
  // Every argument is checked before parsing. The message is 1-based, so the third argument reads
  // "argument 3", and the status is 2 as for any usage error.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!Utf8ToUtf16(args[i])) {
      err << "vertora-calc: argument " << i + 1 << " is not valid UTF-8\n";
      return 2;
    }
  }

  CLI::App app("Runs the Vertora calculator forms from the shell and in batch.", "vertora-calc");
  CalcOptions options;
  bool list = false;
  bool batch = false;
  app.add_flag("--list", list, "List every form: CLASS, template, caption");
  app.add_option("--describe", options.describe, "Describe the sections and fields of a form")
      ->option_text("CLASS");
  app.add_flag("--batch", batch, "Run JSON Lines requests from standard input");
  app.add_option("--verify", options.verifyFile,
                 "Replay a tape or JSON Lines file; print the entries whose results differ")
      ->option_text("FILE");
  app.add_option("--csv", options.csvFile, "Run CLASS once per row of a CSV file (- for stdin)")
      ->option_text("FILE");
  // With extra args off, "--press a b" gives only "a" to --press and leaves "b" to the
  // positionals, so more buttons need --press repeated.
  app.add_option("--press", options.presses,
                 "Press this button (name or id); repeat for more (default the first)")
      ->allow_extra_args(false)
      ->option_text("BUTTON");
  app.add_option("--manual", options.manualDir,
                 "Write the manual of every form (index.html and a page each) into DIR")
      ->option_text("DIR");
  app.add_flag("--json", options.json, "Print the batch JSON object instead of text");
  app.add_flag("--explain", options.explain,
               "After the results, each one's formula with the numbers put in");
  // Any other value is a CLI11 parse error, caught below with status 2.
  app.add_option("--table", options.table, "Write the schedule the run shows, as csv or text")
      ->check(CLI::IsMember({"csv", "text"}))
      ->option_text("csv|text");
  // Like --press, each --vary takes one value and is repeated for a second input.
  app.add_option("--vary", options.vary,
                 "What-if table: vary an input over FROM:TO:STEP or a comma list; once or twice")
      ->allow_extra_args(false)
      ->option_text("NAME=FROM:TO:STEP|LIST");
  app.add_option("--result", options.results, "The results of the what-if table")
      ->option_text("NAME[,NAME]");
  app.add_option("--seek", options.seek, "Goal seek: the input to change")->option_text("INPUT");
  app.add_option("--target", options.target, "Goal seek: the result and the value it should show")
      ->option_text("RESULT=VALUE");
  // CLI11 fills positionals in the order they are added: CLASS takes the first, and NAME=TEXT,
  // being a vector, takes the rest.
  app.add_option("CLASS", options.form,
                 "The form to run, as --list names it, or a scenario file (FILE.vertora)");
  app.add_option("NAME=TEXT", options.fields, "Text for an input field of the form, by name or id");
  app.set_version_flag("--version", "vertora-calc " VERTORA_VERSION);
  app.footer(kExamples);

  // CLI11's vector form of parse takes the arguments last-first, consuming them from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return Flushed(out, err) ? 0 : 1;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    return Flushed(out, err) ? 0 : 1;
  } catch (const CLI::ParseError& fault) {
    // Every other parse fault is a usage error: status 2, with a pointer to --help.
    err << "vertora-calc: " << fault.what() << " (see --help)\n";
    return 2;
  }

  try {
    // Runs after parse, since app.count only reflects parsed options.
    options.given = GivenOptions(app, options, list, batch);
    const int status = ChosenMode(options).run({options, in, out, err});
    // A mode's status is kept only if its output flushed, otherwise the status is 1.
    return Flushed(out, err) ? status : 1;
  } catch (const UsageError& fault) {
    err << "vertora-calc: " << fault.what() << '\n';
    return 2;
  }
}

int CalcMain(int argc, char** argv) {
  // A reader that goes away (`| head -1`) must end the run by a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  // std::min keeps the range empty when argc is 0, rather than starting past the end.
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  try {
    return RunCalc(args, std::cin, std::cout, std::cerr);
  } catch (const std::exception& fault) {
    std::cerr << "vertora-calc: " << fault.what() << '\n';
    return 1;
  }
}

}  // namespace vertora
