// CLASS --csv FILE: the form run once per row of a CSV file.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli/csv.h"
#include "cli/csv_run.h"
#include "cli/form_info.h"
#include "cli/modes/mode.h"
#include "cli/usage_error.h"
#include "forms/field_keys.h"
#include "forms/headless_run.h"

namespace vertora {

// Resolves the --press names to button ids, bounds their count, opens the CSV source and hands it
// to RunCsv; a CsvError becomes one message on `err` and status 1.
int RunCsvMode(const ModeRun& run) {
  const CalcOptions& options = run.options;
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
  // Checked after every name has resolved, so an unknown button is reported before a count over
  // the limit.
  if (presses.size() > kMaxPresses) {
    throw UsageError("a run presses at most " + std::to_string(kMaxPresses) + " buttons; " +
                     std::to_string(presses.size()) + " --press given");
  }
  // With no --press, the form's first section is run.
  if (presses.empty()) presses.push_back(form.sections.front().button);
  // "-" reads standard input; any other value is a path.
  const bool fromStdin = options.csvFile == "-";
  const std::string source = fromStdin ? "standard input" : options.csvFile;
  std::ifstream file;
  if (!fromStdin) {
    // A directory opens like a file and fails at the first read: say so before reading.
    std::error_code unused;
    if (std::filesystem::is_directory(options.csvFile, unused)) {
      throw UsageError("cannot open " + source + ": " + std::strerror(EISDIR));
    }
    // Binary mode passes CR bytes through to the reader, which handles CRLF itself.
    file.open(options.csvFile, std::ios::binary);
    if (!file) throw UsageError("cannot open " + source + ": " + std::strerror(errno));
  }
  try {
    return RunCsv(form, presses, fromStdin ? run.in : file, run.out);
  } catch (const CsvError& fault) {
    run.err << "vertora-calc: " << source << ": " << fault.what() << '\n';
    return 1;
  } catch (const std::ios_base::failure&) {
    throw UsageError("cannot read " + source + ": " + std::strerror(errno));
  }
}

}  // namespace vertora
