/*
 * Builds a batch request as JSON from the command line, starting from a form name or from a
 * scenario file's request, then laying typed fields over it and setting the presses. The request
 * runs through RunBatchRequest, which fills the outcome and any schedule. The outcome is written
 * as a schedule table, one JSON line, or labelled text lines with an optional explanation.
 * RunFormMode calls RunForm plainly, while goal seek calls it with its answer, which is told
 * before the outcome. Scenario and batch errors come out as UsageError.
 */
#include "cli/modes/run_form.h"

#include <algorithm>

#include "app/catalogue.h"
#include "cli/batch.h"
#include "cli/csv.h"
#include "cli/explain_run.h"
#include "cli/form_info.h"
#include "cli/usage_error.h"
#include "keep/scenario.h"

namespace vertora {
namespace {

// The scenario's request when CLASS is a scenario file; else an empty one.
nlohmann::json BaseRequest(const CalcOptions& options) {
  // A plain CLASS gives the form name with an empty "fields" object, so RequestOf can always take
  // request["fields"].
  if (!IsScenarioPath(options.form)) {
    return {{"form", options.form}, {"fields", nlohmann::json::object()}};
  }
  try {
    const FormRequest scenario = ReadScenarioFile(options.form);
    // The scenario's request is re-parsed from its dumped text into a plain nlohmann::json.
    return nlohmann::json::parse(FormRequestJson(*scenario.form, scenario.run).dump());
  } catch (const ScenarioError& fault) {
    // A scenario fault becomes a usage error, so it is printed as one line with status 2.
    throw UsageError(fault.what());
  }
}

nlohmann::json RequestOf(const CalcOptions& options) {
  nlohmann::json request = BaseRequest(options);
  nlohmann::json& fields = request["fields"];
  // Null when the name is unknown; sameInput then matches equal keys only, and FormNamed in
  // RunForm reports the unknown form afterwards.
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
    // Only the exact key text is compared here, so one input typed once by name and once by id
    // passes this check.
    if (std::find(given.begin(), given.end(), key) != given.end()) {
      throw UsageError("field " + Quoted(key) + " is given twice");
    }
    // A field typed here replaces what a scenario file gives for it.
    for (auto it = fields.begin(); it != fields.end();) {
      const bool typed = std::find(given.begin(), given.end(), it.key()) != given.end();
      it = !typed && sameInput(it.key(), key) ? fields.erase(it) : std::next(it);
    }
    given.push_back(key);
    // The value is everything after the first '=', so "note=a=b" gives "a=b"; an empty value is
    // kept as an empty string.
    fields[key] = field.substr(equals + 1);
  }
  if (!options.presses.empty()) {
    nlohmann::json presses = nlohmann::json::array();
    for (const std::string& button : options.presses) {
      // A button that IdOf reads as an id goes in as a number; any other text goes in as a string.
      if (const auto id = IdOf(button)) {
        presses.push_back(*id);
      } else {
        presses.push_back(button);
      }
    }
    // This replaces any "press" the scenario gave; without --press, the scenario's presses stay.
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
    // Result keys are id strings. A result with id "1020" and label "Rate" prints as "Rate (1020):
    // text"; without a label only the id is shown.
    const std::string label = FieldLabel(form, std::stoi(id));
    out << (label.empty() ? id : label + " (" + id + ")") << ": " << text.get<std::string>()
        << '\n';
  }
  if (outcome["report"].is_string()) {
    std::string report = outcome["report"].get<std::string>();
    // Carriage returns are removed, so each report line ends with '\n' alone.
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
  // Any format other than "csv" is written as text.
  out << (format == "csv" ? ScheduleCsv(*schedule) : ScheduleText(*schedule));
  return 0;
}

}  // namespace

int RunForm(const CalcOptions& options, std::ostream& out, std::ostream& err,
            const std::optional<SeekAnswer>& seek) {
  // The request is built before FormNamed, since with a scenario file the form name only comes
  // from the file.
  const nlohmann::json request = RequestOf(options);
  const FormSpec& form = FormNamed(request["form"].get<std::string>());
  // Checked before the run, so a form that cannot be explained fails before any output.
  if (options.explain) CheckExplainable(form);
  nlohmann::ordered_json outcome;
  std::optional<Schedule> schedule;
  try {
    // RunBatchRequest fills `schedule` through the pointer when the run shows one.
    outcome = RunBatchRequest(request, &schedule);
  } catch (const BatchError& fault) {
    throw UsageError(fault.what());
  }
  // A table takes the place of both the JSON and the text outcome, and no seek answer is written
  // with it.
  if (!options.table.empty()) return WriteTable(options.table, outcome, schedule, out, err);
  if (options.json) {
    if (seek) {
      // "note" is null when the seek left no note.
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
    // The explanation only follows text output; ChosenMode keeps --explain away from --json and
    // --table.
    if (options.explain) WriteExplanation(request, out);
  }
  return 0;
}

int RunFormMode(const ModeRun& run) {
  return RunForm(run.options, run.out, run.err);
}

}  // namespace vertora
