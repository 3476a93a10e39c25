#include "cli/calc_main.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/catalogue.h"
#include "cli/batch.h"
#include "cli/csv.h"
#include "cli/csv_run.h"
#include "cli/form_info.h"
#include "cli/usage_error.h"
#include "forms/utf.h"

namespace vertora {
namespace {

constexpr char kExamples[] = R"(Modes:
  vertora-calc --list
      every form, one per line: CLASS<TAB>TEMPLATE<TAB>CAPTION
  vertora-calc --describe ROA_3_2
      its sections (button id), inputs (id, label, rule), results (id, label, format)
  vertora-calc ROA_3_2 1017=-15 1018=300
  vertora-calc ROA_3_2 1017=-15 --press 1 --json
      sets the fields given (others stay empty), presses the buttons in order
      (default 1), prints every message box, then every result with its label;
      --json prints the JSON object of --batch instead
  echo '{"form": "ROA_3_2", "fields": {"1017": "-15", "1018": "300"}, "press": [1]}' \
    | vertora-calc --batch
      JSON Lines: one output line per request, {"error": ...} for a bad one;
      blank lines are skipped
  vertora-calc ROA_3_2 --csv rows.csv      (or --csv - for standard input)
      header: input ids; each row sets them and presses 1 (or the --press
      buttons); out: the input columns, every result column, then "messages"
      ("caption: text" joined with " | "; a row with the wrong number of cells
      or invalid UTF-8 names its fault there and the exit status becomes 1)

Exit status: 0 done; 1 a request or row erred, or the output was closed;
2 a usage error.)";

struct Options {
  bool list = false;
  std::string describe;
  bool batch = false;
  std::string csvFile;
  std::string form;
  std::vector<std::string> fields;  // ID=TEXT
  std::vector<int> presses;
  bool json = false;
};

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
                    int{options.batch} + int{runsForm};
  if (modes == 0) {
    throw UsageError("nothing to do: give CLASS, --list, --describe CLASS or --batch");
  }
  if (modes > 1) throw UsageError("--list, --describe, --batch and CLASS exclude one another");
  if (options.json && (!runsForm || csv)) {
    throw UsageError("--json goes with CLASS and ID=TEXT fields only");
  }
  if (csv && !options.fields.empty()) {
    throw UsageError("with --csv the fields come from the CSV header, not from ID=TEXT");
  }
}

nlohmann::json RequestOf(const Options& options) {
  nlohmann::json fields = nlohmann::json::object();
  for (const std::string& field : options.fields) {
    const auto equals = field.find('=');
    if (equals == std::string::npos) {
      throw UsageError("expected ID=TEXT, got " + Quoted(field));
    }
    fields[field.substr(0, equals)] = field.substr(equals + 1);
  }
  nlohmann::json request = {{"form", options.form}, {"fields", fields}};
  if (!options.presses.empty()) request["press"] = options.presses;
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

int RunForm(const Options& options, std::ostream& out) {
  const FormSpec& form = FormNamed(options.form);
  nlohmann::ordered_json outcome;
  try {
    outcome = RunBatchRequest(RequestOf(options));
  } catch (const BatchError& fault) {
    throw UsageError(fault.what());
  }
  if (options.json) {
    out << JsonLine(outcome) << '\n';
  } else {
    WriteOutcome(form, outcome, out);
  }
  return 0;
}

int RunCsvFile(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  const FormSpec& form = FormNamed(options.form);
  const std::vector<int> presses =
      options.presses.empty() ? std::vector<int>{kOkButton} : options.presses;
  std::ifstream file;
  if (options.csvFile != "-") {
    file.open(options.csvFile, std::ios::binary);
    if (!file) throw UsageError("cannot open " + options.csvFile + ": " + std::strerror(errno));
  }
  try {
    return RunCsv(form, presses, options.csvFile == "-" ? in : file, out);
  } catch (const CsvError& fault) {
    const bool fromStdin = options.csvFile == "-";
    err << "vertora-calc: " << (fromStdin ? "standard input" : options.csvFile) << ": "
        << fault.what() << '\n';
    return 1;
  }
}

int Run(const CLI::App& app, const Options& options, std::istream& in, std::ostream& out,
        std::ostream& err) {
  CheckModes(app, options);
  if (options.list) {
    WriteFormList(out);
    return 0;
  }
  if (app.count("--describe") > 0) {
    WriteFormDescription(FormNamed(options.describe), out);
    return 0;
  }
  if (options.batch) return RunBatchLines(in, out);
  if (app.count("--csv") > 0) return RunCsvFile(options, in, out, err);
  return RunForm(options, out);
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
  app.add_option("--csv", options.csvFile, "Run CLASS once per row of a CSV file (- for stdin)")
      ->option_text("FILE");
  app.add_option("--press", options.presses, "Press this button; repeat for more (default 1)")
      ->allow_extra_args(false)
      ->option_text("ID");
  app.add_flag("--json", options.json, "Print the batch JSON object instead of text");
  app.add_option("CLASS", options.form, "The form to run, as --list names it");
  app.add_option("ID=TEXT", options.fields, "Text for an input field of the form");
  app.set_version_flag("--version", "vertora-calc " VERTORA_VERSION);
  app.footer(kExamples);

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return out.flush() ? 0 : 1;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    return out.flush() ? 0 : 1;
  } catch (const CLI::ParseError& fault) {
    err << "vertora-calc: " << fault.what() << " (see --help)\n";
    return 2;
  }

  try {
    const int status = Run(app, options, in, out, err);
    return out.flush() ? status : 1;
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
