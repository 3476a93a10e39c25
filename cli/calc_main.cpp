#include "cli/calc_main.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/catalogue.h"
#include "cli/batch.h"
#include "cli/csv.h"
#include "cli/csv_run.h"
#include "cli/explain_run.h"
#include "cli/form_info.h"
#include "cli/manual_run.h"
#include "cli/usage_error.h"
#include "cli/verify.h"
#include "cli/what_if_run.h"
#include "forms/headless_run.h"
#include "forms/utf.h"
#include "keep/scenario.h"

namespace vertora {
namespace {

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

struct Options {
  bool list = false;
  std::string describe;
  bool batch = false;
  std::string verifyFile;
  std::string csvFile;
  std::string form;
  std::vector<std::string> fields;   // ID=TEXT
  std::vector<std::string> presses;  // button ids or names
  bool json = false;
  std::string table;              // "csv" or "text": write the schedule instead
  std::vector<std::string> vary;  // NAME=FROM:TO:STEP|LIST, once or twice
  std::string results;            // NAME[,NAME] of the what-if table
  std::string seek;               // the input goal seek changes
  std::string target;             // RESULT=VALUE
  bool explain = false;           // each result's formula after the run
  std::string manualDir;          // --manual: write the manual here
};

// A scenario file in the place of CLASS: any argument that ends in
// ".vertora" or names a path.
bool IsScenarioPath(const std::string& form) {
  return form.ends_with(std::string(".") + kScenarioExtension) ||
         form.find('/') != std::string::npos;
}

const FormSpec& FormNamed(const std::string& className) {
  const FormSpec* form = FindForm(className);
  if (form == nullptr) throw UsageError("unknown form " + Quoted(className) + " (see --list)");
  return *form;
}

void CheckModes(const CLI::App& app, const Options& options) {
  const bool runsForm = !options.form.empty();
  const bool csv = app.count("--csv") > 0;
  if (csv && !runsForm) throw UsageError("--csv needs CLASS: vertora-calc CLASS --csv FILE");
  if (!options.presses.empty() && !runsForm) throw UsageError("--press needs CLASS");
  const int modes = int{options.list} + static_cast<int>(app.count("--describe")) +
                    int{options.batch} + int{runsForm} + static_cast<int>(app.count("--verify"));
  if (modes == 0) {
    throw UsageError(
        "nothing to do: give CLASS, FILE.vertora, --list, --describe CLASS, --batch "
        "or --verify FILE");
  }
  if (modes > 1) {
    throw UsageError("--list, --describe, --batch, --verify and CLASS exclude one another");
  }
  if (csv && IsScenarioPath(options.form)) throw UsageError("--csv needs CLASS, not a scenario");
  if (options.json && !((runsForm && !csv) || app.count("--describe") > 0)) {
    throw UsageError("--json goes with CLASS and NAME=TEXT fields, or with --describe");
  }
  if (!options.table.empty() && (!runsForm || csv || (options.json && options.vary.empty()))) {
    throw UsageError("--table goes with CLASS and NAME=TEXT fields only");
  }
  const bool whatIf = !options.vary.empty();
  const bool seek = app.count("--seek") > 0 || app.count("--target") > 0;
  if ((whatIf || seek || app.count("--result") > 0) && (!runsForm || csv)) {
    throw UsageError("--vary, --result, --seek and --target go with CLASS and NAME=TEXT fields");
  }
  if (whatIf != (app.count("--result") > 0)) {
    throw UsageError("--vary and --result go together: --vary NAME=FROM:TO:STEP --result NAME");
  }
  if (options.vary.size() > 2) throw UsageError("--vary goes once or twice");
  if (seek && (app.count("--seek") == 0 || app.count("--target") == 0)) {
    throw UsageError("--seek and --target go together: --seek INPUT --target RESULT=VALUE");
  }
  if (whatIf && seek) throw UsageError("--vary and --seek exclude one another");
  if ((whatIf || seek) && !options.presses.empty()) {
    throw UsageError("--vary and --seek press the section of their result; leave out --press");
  }
  if (seek && !options.table.empty()) throw UsageError("--table does not go with --seek");
  if (whatIf && options.json && !options.table.empty()) {
    throw UsageError("--json and --table exclude one another");
  }
  if (options.explain &&
      (!runsForm || csv || options.json || !options.table.empty() || whatIf || seek)) {
    throw UsageError("--explain goes with CLASS and NAME=TEXT fields only");
  }
  if (csv && !options.fields.empty()) {
    throw UsageError("with --csv the fields come from the CSV header, not from ID=TEXT");
  }
}

// The scenario's request when CLASS is a scenario file; else an empty one.
nlohmann::json BaseRequest(const Options& options) {
  if (!IsScenarioPath(options.form)) {
    return {{"form", options.form}, {"fields", nlohmann::json::object()}};
  }
  try {
    const FormRequest scenario = ReadScenarioFile(options.form);
    return nlohmann::json::parse(FormRequestJson(*scenario.form, scenario.run).dump());
  } catch (const ScenarioError& fault) {
    throw UsageError(fault.what());
  }
}

nlohmann::json RequestOf(const Options& options) {
  nlohmann::json request = BaseRequest(options);
  nlohmann::json& fields = request["fields"];
  const FormSpec* form = FindForm(request["form"].get<std::string>());
  // The same input, by name or by id ("1017"), as the key given.
  const auto sameInput = [form](const std::string& a, const std::string& b) {
    if (a == b) return true;
    const Input* input = form != nullptr ? InputByKey(*form, a) : nullptr;
    return input != nullptr && input == InputByKey(*form, b);
  };
  std::vector<std::string> given;  // keys typed on the command line
  for (const std::string& field : options.fields) {
    const auto equals = field.find('=');
    if (equals == std::string::npos) {
      throw UsageError("expected NAME=TEXT or ID=TEXT, got " + Quoted(field));
    }
    const std::string key = field.substr(0, equals);
    if (std::find(given.begin(), given.end(), key) != given.end()) {
      throw UsageError("field " + Quoted(key) + " is given twice");
    }
    // A field typed here replaces what a scenario file gives for it.
    for (auto it = fields.begin(); it != fields.end();) {
      const bool typed = std::find(given.begin(), given.end(), it.key()) != given.end();
      it = !typed && sameInput(it.key(), key) ? fields.erase(it) : std::next(it);
    }
    given.push_back(key);
    fields[key] = field.substr(equals + 1);
  }
  if (!options.presses.empty()) {
    nlohmann::json presses = nlohmann::json::array();
    for (const std::string& button : options.presses) {
      if (const auto id = IdOf(button)) {
        presses.push_back(*id);
      } else {
        presses.push_back(button);
      }
    }
    request["press"] = presses;
  }
  return request;
}

// Messages, then each result with its label, then the report if one opened.
void WriteOutcome(const FormSpec& form, const nlohmann::ordered_json& outcome, std::ostream& out) {
  for (const auto& message : outcome["messages"]) {
    out << message["caption"].get<std::string>() << ": " << message["text"].get<std::string>()
        << '\n';
  }
  for (const auto& [id, text] : outcome["results"].items()) {
    const std::string label = FieldLabel(form, std::stoi(id));
    out << (label.empty() ? id : label + " (" + id + ")") << ": " << text.get<std::string>()
        << '\n';
  }
  if (outcome["report"].is_string()) {
    std::string report = outcome["report"].get<std::string>();
    std::erase(report, '\r');
    out << "report:\n" << report << '\n';
  }
}

// The schedule the run showed, as CSV or text; without one, the messages
// that say why go to standard error and the status is 1.
int WriteTable(const std::string& format, const nlohmann::ordered_json& outcome,
               const std::optional<Schedule>& schedule, std::ostream& out, std::ostream& err) {
  if (!schedule) {
    for (const auto& message : outcome["messages"]) {
      err << "vertora-calc: " << message["text"].get<std::string>() << '\n';
    }
    err << "vertora-calc: the form showed no schedule\n";
    return 1;
  }
  out << (format == "csv" ? ScheduleCsv(*schedule) : ScheduleText(*schedule));
  return 0;
}

int RunForm(const Options& options, std::ostream& out, std::ostream& err,
            const std::optional<SeekAnswer>& seek = std::nullopt) {
  const nlohmann::json request = RequestOf(options);
  const FormSpec& form = FormNamed(request["form"].get<std::string>());
  if (options.explain) CheckExplainable(form);
  nlohmann::ordered_json outcome;
  std::optional<Schedule> schedule;
  try {
    outcome = RunBatchRequest(request, &schedule);
  } catch (const BatchError& fault) {
    throw UsageError(fault.what());
  }
  if (!options.table.empty()) return WriteTable(options.table, outcome, schedule, out, err);
  if (options.json) {
    if (seek) {
      outcome["seek"] = {{"input", seek->input},
                         {"value", seek->value},
                         {"note", seek->note.empty() ? nlohmann::ordered_json()
                                                     : nlohmann::ordered_json(seek->note)}};
    }
    out << JsonLine(outcome) << '\n';
  } else {
    if (seek) {
      out << seek->input << '=' << seek->value << '\n';
      if (!seek->note.empty()) out << "NOTE: " << seek->note << '\n';
    }
    WriteOutcome(form, outcome, out);
    if (options.explain) WriteExplanation(request, out);
  }
  return 0;
}

// Seeks the input, then runs the form with the value found.
int RunSeek(const Options& options, std::ostream& out, std::ostream& err) {
  const FormSpec& form = FormNamed(options.form);
  WhatIfOptions request;
  request.fields = options.fields;
  request.seek = options.seek;
  request.target = options.target;
  const std::optional<SeekAnswer> answer = SeekInput(form, request, err);
  if (!answer) return 1;
  Options run = options;
  const Input* sought = InputByKey(form, answer->input);
  std::erase_if(run.fields, [&](const std::string& field) {
    return InputByKey(form, std::string_view(field).substr(0, field.find('='))) == sought;
  });
  run.fields.push_back(answer->input + "=" + answer->value);
  run.presses = {std::to_string(answer->button)};
  return RunForm(run, out, err, answer);
}

int RunCsvFile(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  const FormSpec& form = FormNamed(options.form);
  std::vector<int> presses;
  for (const std::string& button : options.presses) {
    const Section* section = SectionByKey(form, button);
    if (section == nullptr) {
      throw UsageError("button " + Quoted(button) + " is no section of " +
                       std::string(form.className) + "; its buttons are " + ButtonNames(form));
    }
    presses.push_back(section->button);
  }
  if (presses.size() > kMaxPresses) {
    throw UsageError("a run presses at most " + std::to_string(kMaxPresses) + " buttons; " +
                     std::to_string(presses.size()) + " --press given");
  }
  if (presses.empty()) presses.push_back(form.sections.front().button);
  const bool fromStdin = options.csvFile == "-";
  const std::string source = fromStdin ? "standard input" : options.csvFile;
  std::ifstream file;
  if (!fromStdin) {
    // A directory opens like a file and fails at the first read: say so before reading.
    std::error_code unused;
    if (std::filesystem::is_directory(options.csvFile, unused)) {
      throw UsageError("cannot open " + source + ": " + std::strerror(EISDIR));
    }
    file.open(options.csvFile, std::ios::binary);
    if (!file) throw UsageError("cannot open " + source + ": " + std::strerror(errno));
  }
  try {
    return RunCsv(form, presses, fromStdin ? in : file, out);
  } catch (const CsvError& fault) {
    err << "vertora-calc: " << source << ": " << fault.what() << '\n';
    return 1;
  } catch (const std::ios_base::failure&) {
    throw UsageError("cannot read " + source + ": " + std::strerror(errno));
  }
}

// Whether everything written to `out` has gone out; if not, says why on `err`,
// unless the reader went away (a closed pipe), which ends a run as quietly as
// the signal it replaces. Call it right after the writes: errno holds the reason.
bool Flushed(std::ostream& out, std::ostream& err) {
  if (out.flush()) return true;
  const int reason = errno;
  if (reason != EPIPE) {
    err << "vertora-calc: cannot write the output"
        << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
  }
  return false;
}

int RunVerify(const std::string& path, std::istream& in, std::ostream& out, std::ostream& err) {
  if (path == "-") return VerifyTape(in, "standard input", out, err);
  return VerifyTapeFile(path, out, err);
}

int Run(const CLI::App& app, const Options& options, std::istream& in, std::ostream& out,
        std::ostream& err) {
  if (app.count("--manual") > 0) {
    // A mode of its own: nothing else on the line.
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_name() != "--manual" && option->count() > 0) {
        throw UsageError("--manual DIR goes alone");
      }
    }
    return WriteManual(options.manualDir, out, err);
  }
  CheckModes(app, options);
  if (options.list) {
    WriteFormList(out);
    return 0;
  }
  if (app.count("--describe") > 0) {
    const FormSpec& form = FormNamed(options.describe);
    options.json ? WriteFormDescriptionJson(form, out) : WriteFormDescription(form, out);
    return 0;
  }
  if (options.batch) return RunBatchLines(in, out);
  if (app.count("--verify") > 0) return RunVerify(options.verifyFile, in, out, err);
  if (app.count("--csv") > 0) return RunCsvFile(options, in, out, err);
  if (!options.vary.empty()) {
    WhatIfOptions request;
    request.fields = options.fields;
    request.vary = options.vary;
    request.results = options.results;
    request.table = options.table;
    request.json = options.json;
    return RunWhatIfTable(FormNamed(options.form), request, out, err);
  }
  if (!options.seek.empty() || app.count("--seek") > 0) return RunSeek(options, out, err);
  return RunForm(options, out, err);
}

}  // namespace

int RunCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!Utf8ToUtf16(args[i])) {
      err << "vertora-calc: argument " << i + 1 << " is not valid UTF-8\n";
      return 2;
    }
  }

  CLI::App app("Runs the Vertora calculator forms from the shell and in batch.", "vertora-calc");
  Options options;
  app.add_flag("--list", options.list, "List every form: CLASS, template, caption");
  app.add_option("--describe", options.describe, "Describe the sections and fields of a form")
      ->option_text("CLASS");
  app.add_flag("--batch", options.batch, "Run JSON Lines requests from standard input");
  app.add_option("--verify", options.verifyFile,
                 "Replay a tape or JSON Lines file; print the entries whose results differ")
      ->option_text("FILE");
  app.add_option("--csv", options.csvFile, "Run CLASS once per row of a CSV file (- for stdin)")
      ->option_text("FILE");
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
  app.add_option("--table", options.table, "Write the schedule the run shows, as csv or text")
      ->check(CLI::IsMember({"csv", "text"}))
      ->option_text("csv|text");
  app.add_option("--vary", options.vary,
                 "What-if table: vary an input over FROM:TO:STEP or a comma list; once or twice")
      ->allow_extra_args(false)
      ->option_text("NAME=FROM:TO:STEP|LIST");
  app.add_option("--result", options.results, "The results of the what-if table")
      ->option_text("NAME[,NAME]");
  app.add_option("--seek", options.seek, "Goal seek: the input to change")->option_text("INPUT");
  app.add_option("--target", options.target, "Goal seek: the result and the value it should show")
      ->option_text("RESULT=VALUE");
  app.add_option("CLASS", options.form,
                 "The form to run, as --list names it, or a scenario file (FILE.vertora)");
  app.add_option("NAME=TEXT", options.fields, "Text for an input field of the form, by name or id");
  app.set_version_flag("--version", "vertora-calc " VERTORA_VERSION);
  app.footer(kExamples);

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
    err << "vertora-calc: " << fault.what() << " (see --help)\n";
    return 2;
  }

  try {
    const int status = Run(app, options, in, out, err);
    return Flushed(out, err) ? status : 1;
  } catch (const UsageError& fault) {
    err << "vertora-calc: " << fault.what() << '\n';
    return 2;
  }
}

int CalcMain(int argc, char** argv) {
  // A reader that goes away (`| head -1`) must end the run by a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  try {
    return RunCalc(args, std::cin, std::cout, std::cerr);
  } catch (const std::exception& fault) {
    std::cerr << "vertora-calc: " << fault.what() << '\n';
    return 1;
  }
}

}  // namespace vertora
