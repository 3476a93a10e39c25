// The modes of vertora-calc. Each mode is a file of its own in this folder
// and one row of the table in modes.cpp, which says what chooses it, the
// options it takes and its run function; the messages for options that do
// not go together come from that table. A new mode is a new file and a row
// (a new option is also registered in calc_main.cpp and given a row of the
// option rules in modes.cpp, which say where it is misplaced).
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/calculator_form.h"

namespace vertora {

// The command line as parsed. An option counts as given when it appears,
// even with an empty value; CLASS when it is not empty.
struct CalcOptions {
  std::string describe;
  std::string verifyFile;
  std::string manualDir;  // --manual: where the manual is written
  std::string csvFile;
  std::string form;                  // CLASS, or a scenario file
  std::vector<std::string> fields;   // ID=TEXT
  std::vector<std::string> presses;  // button ids or names
  bool json = false;
  std::string table;               // "csv" or "text": write the schedule instead
  std::vector<std::string> vary;   // NAME=FROM:TO:STEP|LIST, once or twice
  std::string results;             // NAME[,NAME] of the what-if table
  std::string seek;                // the input goal seek changes
  std::string target;              // RESULT=VALUE
  bool explain = false;            // each result's formula after the run
  std::vector<std::string> given;  // the options that appear ("--json", "CLASS", "NAME=TEXT")

  bool has(std::string_view option) const;
};

// What a mode runs with.
struct ModeRun {
  const CalcOptions& options;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// An option a mode does not take, with what is said.
struct OptionMessage {
  std::string_view option;
  std::string_view message;
};

// Two options a mode takes but not together; told after its refusals.
struct Exclusion {
  std::string_view first;
  std::string_view second;
  std::string_view message;
};

struct Mode {
  std::string_view name;
  // The options any of which chooses it ("CLASS": the run of a form); the first names it.
  std::vector<std::string_view> chosenBy;
  // The other options it takes. A mode that takes CLASS runs on a form: it
  // is chosen among the form's modes, in table order.
  std::vector<std::string_view> takes;
  int (*run)(const ModeRun&);
  // How "nothing to do" names a mode that needs no form.
  std::string_view usage = {};
  // Options it does not take, with words of its own (others: the option's own words).
  std::vector<OptionMessage> refuses = {};
  std::vector<Exclusion> excludes = {};
  bool takesScenario = true;  // CLASS may be a scenario file
};

// The mode the options ask for; throws UsageError with the message of the
// first option that does not fit.
const Mode& ChosenMode(const CalcOptions& options);

// A scenario file in the place of CLASS: any argument that ends in
// ".vertora" or names a path.
bool IsScenarioPath(const std::string& form);

// The form CLASS names; throws UsageError when there is none.
const FormSpec& FormNamed(const std::string& className);

}  // namespace vertora
