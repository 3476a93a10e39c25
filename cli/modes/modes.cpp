// The table of vertora-calc's modes, and how the options choose one.
#include <algorithm>
#include <span>

#include "app/catalogue.h"
#include "cli/form_info.h"
#include "cli/modes/mode.h"
#include "cli/usage_error.h"
#include "keep/scenario.h"

namespace vertora {

// The run functions, one file each.
int RunListMode(const ModeRun& run);
int RunDescribeMode(const ModeRun& run);
int RunBatchMode(const ModeRun& run);
int RunVerifyMode(const ModeRun& run);
int RunManualMode(const ModeRun& run);
int RunCsvMode(const ModeRun& run);
int RunVaryMode(const ModeRun& run);
int RunSeekMode(const ModeRun& run);
int RunFormMode(const ModeRun& run);
// VaryProblem is the value check of the --vary rule in kOptionRules; it returns an empty view when
// the count of --vary options is fine.
std::string_view VaryProblem(const CalcOptions& options);

namespace {

// One message serves both --seek and --target in the vary mode's refusals, so either one given
// with --vary reads the same.
constexpr std::string_view kVaryWithSeek = "--vary and --seek exclude one another";
constexpr std::string_view kPressWithVaryOrSeek =
    "--vary and --seek press the section of their result; leave out --press";
constexpr std::string_view kTableNotHere = "--table goes with CLASS and NAME=TEXT fields only";
constexpr std::string_view kVaryAndResult =
    "--vary and --result go together: --vary NAME=FROM:TO:STEP --result NAME";
constexpr std::string_view kExplainOnly = "--explain goes with CLASS and NAME=TEXT fields only";
constexpr std::string_view kSeekAndTarget =
    "--seek and --target go together: --seek INPUT --target RESULT=VALUE";

// Built once, on the first call, and never changed afterwards, so the Mode pointers taken from it
// stay valid. The order matters: ChosenMode tries the form's modes in this order (csv, vary, seek,
// then run), and ModesOfTheirOwn relies on the run of a form being the last mode that runs alone.
const std::vector<Mode>& Modes() {
  static const std::vector<Mode> modes = {
      {.name = "list", .chosenBy = {"--list"}, .takes = {}, .run = RunListMode, .usage = "--list"},
      {.name = "describe",
       .chosenBy = {"--describe"},
       .takes = {"--json"},
       .run = RunDescribeMode,
       .usage = "--describe CLASS"},
      {.name = "batch",
       .chosenBy = {"--batch"},
       .takes = {},
       .run = RunBatchMode,
       .usage = "--batch"},
      {.name = "verify",
       .chosenBy = {"--verify"},
       .takes = {},
       .run = RunVerifyMode,
       .usage = "--verify FILE"},
      {.name = "manual",
       .chosenBy = {"--manual"},
       .takes = {},
       .run = RunManualMode,
       .usage = "--manual DIR"},
      {.name = "csv",
       .chosenBy = {"--csv"},
       .takes = {"CLASS", "--press"},
       .run = RunCsvMode,
       .takesScenario = false},
      {.name = "vary",
       .chosenBy = {"--vary", "--result"},
       .takes = {"CLASS", "NAME=TEXT", "--json", "--table"},
       .run = RunVaryMode,
       .refuses = {{"--seek", kVaryWithSeek},
                   {"--target", kVaryWithSeek},
                   {"--press", kPressWithVaryOrSeek}},
       .excludes = {{"--json", "--table", "--json and --table exclude one another"}}},
      {.name = "seek",
       .chosenBy = {"--seek", "--target"},
       .takes = {"CLASS", "NAME=TEXT", "--json"},
       .run = RunSeekMode,
       .refuses = {{"--press", kPressWithVaryOrSeek},
                   {"--table", "--table does not go with --seek"}}},
      // The run of a form comes last: CLASS chooses it when no other of the form's modes is.
      {.name = "run",
       .chosenBy = {"CLASS"},
       .takes = {"NAME=TEXT", "--press", "--json", "--table", "--explain"},
       .run = RunFormMode,
       .usage = "CLASS, FILE.vertora",
       .excludes = {{"--explain", "--json", kExplainOnly}, {"--explain", "--table", kExplainOnly}}},
  };
  return modes;
}

// What is said of an option given to a mode that does not take it, in the
// order the options are looked at. Those said first are said before the
// modes are counted, when there is no CLASS. An option may need another
// beside it, and may have a fault of its own values (told after the pairs
// before it).
struct OptionRule {
  // The key as it appears in CalcOptions::given, placeholders such as "NAME=TEXT" included.
  std::string_view option;
  // Thrown when the chosen mode neither is chosen by, takes nor refuses this option, or when
  // misplacedBeside says so.
  std::string_view misplaced;
  // Checked before any mode is chosen, and only when CLASS is absent.
  bool saidFirst = false;
  // When set, the option needs this other option beside it; `together` is thrown when it is
  // missing.
  std::string_view goesWith = {};
  std::string_view together = {};  // said when `goesWith` is missing
  // Returns an empty view when the option's own values are fine; otherwise the message is thrown.
  std::string_view (*problem)(const CalcOptions&) = nullptr;
  // When the option is misplaced even in a mode that takes it.
  bool (*misplacedBeside)(const CalcOptions&) = nullptr;
};

// Shared by all four what-if options, so a misplaced one reads the same whichever of the four it
// is.
constexpr std::string_view kWhatIfOnly =
    "--vary, --result, --seek and --target go with CLASS and NAME=TEXT fields";

// The order of these rows decides which message wins. For example, `--press 3 --csv f` without
// CLASS says the --csv message, because the --csv row comes first.
constexpr OptionRule kOptionRules[] = {
    {.option = "--csv",
     .misplaced = "--csv needs CLASS: vertora-calc CLASS --csv FILE",
     .saidFirst = true},
    {.option = "--press", .misplaced = "--press needs CLASS", .saidFirst = true},
    {.option = "--json",
     .misplaced = "--json goes with CLASS and NAME=TEXT fields, or with --describe"},
    // A run's JSON object has no room for its schedule; a what-if table's holds the table.
    {.option = "--table",
     .misplaced = kTableNotHere,
     .misplacedBeside =
         [](const CalcOptions& options) {
           // With --json, --table is misplaced unless --vary is also given. For example, `CLASS
           // --table csv --json` is refused with kTableNotHere even though the run takes both
           // options. With --vary, the vary mode's own exclusion says instead that the two exclude
           // one another.
           return options.has("--json") && !options.has("--vary");
         }},
    {.option = "--vary",
     .misplaced = kWhatIfOnly,
     .goesWith = "--result",
     .together = kVaryAndResult,
     .problem = VaryProblem},
    {.option = "--result",
     .misplaced = kWhatIfOnly,
     .goesWith = "--vary",
     .together = kVaryAndResult},
    {.option = "--seek",
     .misplaced = kWhatIfOnly,
     .goesWith = "--target",
     .together = kSeekAndTarget},
    {.option = "--target",
     .misplaced = kWhatIfOnly,
     .goesWith = "--seek",
     .together = kSeekAndTarget},
    {.option = "--explain", .misplaced = kExplainOnly},
    {.option = "NAME=TEXT",
     .misplaced = "with --csv the fields come from the CSV header, not from ID=TEXT"},
};

// A linear search; the lists are a few entries long.
bool Lists(const std::vector<std::string_view>& options, std::string_view option) {
  return std::ranges::find(options, option) != options.end();
}

// For "CLASS", this is true when a form or scenario was given, since that is when `given` holds
// "CLASS".
bool ChosenBy(const Mode& mode, const CalcOptions& options) {
  return std::ranges::any_of(mode.chosenBy,
                             [&](std::string_view option) { return options.has(option); });
}

// True for csv, vary and seek, which take CLASS, and for the run, which CLASS chooses.
bool RunsOnAForm(const Mode& mode) {
  return Lists(mode.takes, "CLASS") || Lists(mode.chosenBy, "CLASS");
}

// "a, b and c", or with another last word.
std::string Joined(const std::vector<std::string_view>& items, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // For items {a, b, c} and last "or": i=1 adds ", " and i=2 adds " or ", which gives "a, b or
    // c". One item comes back alone, and no items give an empty string.
    if (i > 0) text += i + 1 == items.size() ? std::string(" ") + std::string(last) + " " : ", ";
    text += items[i];
  }
  return text;
}

// The modes that run alone, and the run of a form, which comes last.
std::vector<const Mode*> ModesOfTheirOwn() {
  std::vector<const Mode*> alone;
  for (const Mode& mode : Modes()) {
    // csv, vary and seek are left out, since they are chosen afterwards among the form's modes.
    // That leaves list, describe, batch, verify, manual and the run, with the run last.
    if (!RunsOnAForm(mode) || Lists(mode.chosenBy, "CLASS")) alone.push_back(&mode);
  }
  return alone;
}

// The options of csv, vary and seek do not count here. For example, `CLASS --csv f` first chooses
// the run through CLASS, and ChosenMode then moves to csv. `--vary ...` without CLASS chooses
// nothing and ends in "nothing to do".
const Mode& ChosenAmongTheirOwn(const CalcOptions& options) {
  const std::vector<const Mode*> alone = ModesOfTheirOwn();
  std::vector<const Mode*> chosen;
  for (const Mode* mode : alone) {
    if (ChosenBy(*mode, options)) chosen.push_back(mode);
  }
  if (chosen.size() == 1) return *chosen.front();
  std::vector<std::string_view> names;
  if (chosen.empty()) {
    // alone.back() is the run, so its usage opens the list: "CLASS, FILE.vertora, --list,
    // --describe CLASS, --batch, --verify FILE or --manual DIR".
    names.push_back(alone.back()->usage);  // the run of a form first
    for (const Mode* mode : alone) {
      if (mode != alone.back()) names.push_back(mode->usage);
    }
    throw UsageError("nothing to do: give " + Joined(names, "or"));
  }
  // Names every mode that runs alone, not only the chosen ones, for example "--list, --describe,
  // --batch, --verify, --manual and CLASS exclude one another".
  for (const Mode* mode : alone) names.push_back(mode->chosenBy.front());
  throw UsageError(Joined(names, "and") + " exclude one another");
}

}  // namespace

// An exact match with an entry of `given`; fields appear there as the placeholder "NAME=TEXT", not
// as their text.
bool CalcOptions::has(std::string_view option) const {
  return std::ranges::find(given, option) != given.end();
}

// The checks run in a fixed order, and the first one that fails is the only message: options said
// first, the mode that runs alone, the switch to one of the form's modes, scenario files,
// misplaced options, missing partners and bad values, the mode's own refusals, and last its
// exclusions.
const Mode& ChosenMode(const CalcOptions& options) {
  for (const OptionRule& rule : kOptionRules) {
    // For example, `--press 3` alone says "--press needs CLASS" before "nothing to do" could be
    // said.
    if (rule.saidFirst && options.has(rule.option) && !options.has("CLASS")) {
      throw UsageError(std::string(rule.misplaced));
    }
  }
  const Mode* mode = &ChosenAmongTheirOwn(options);
  // The whole table is scanned in order, and the first form mode whose options are given wins. The
  // run itself matches through CLASS, so it is the fallback. For example, `CLASS --csv f --vary
  // x=1:2:1` chooses csv, and --vary is then refused as misplaced.
  if (Lists(mode->chosenBy, "CLASS")) {
    for (const Mode& ofAForm : Modes()) {
      if (RunsOnAForm(ofAForm) && ChosenBy(ofAForm, options)) {
        mode = &ofAForm;
        break;
      }
    }
  }
  // Only csv sets takesScenario to false, so `plan.vertora --csv f` says "--csv needs CLASS, not a
  // scenario".
  if (!mode->takesScenario && IsScenarioPath(options.form)) {
    throw UsageError(std::string(mode->chosenBy.front()) + " needs CLASS, not a scenario");
  }
  // Refused options count as taken here, so that they pass this step and are told later in the
  // mode's own words rather than by the generic misplaced message.
  const auto taken = [mode](std::string_view option) {
    return Lists(mode->chosenBy, option) || Lists(mode->takes, option) ||
           std::ranges::any_of(mode->refuses,
                               [&](const OptionMessage& own) { return own.option == option; });
  };
  for (const OptionRule& rule : kOptionRules) {
    if (!options.has(rule.option)) continue;
    if (!taken(rule.option) || (rule.misplacedBeside != nullptr && rule.misplacedBeside(options))) {
      throw UsageError(std::string(rule.misplaced));
    }
  }
  // Each rule's partner check comes before its own value check, and both follow every earlier
  // rule's checks. For example, `--vary a --vary b --vary c` with no --result says kVaryAndResult,
  // not the count problem.
  for (const OptionRule& rule : kOptionRules) {
    if (!options.has(rule.option)) continue;
    if (!rule.goesWith.empty() && !options.has(rule.goesWith)) {
      throw UsageError(std::string(rule.together));
    }
    if (rule.problem != nullptr) {
      if (const std::string_view problem = rule.problem(options); !problem.empty()) {
        throw UsageError(std::string(problem));
      }
    }
  }
  // These run after the partner checks, so `CLASS --vary x=1:2:1 --seek y` with no --result says
  // kVaryAndResult rather than kVaryWithSeek.
  for (const OptionMessage& refused : mode->refuses) {
    if (options.has(refused.option)) throw UsageError(std::string(refused.message));
  }
  // Exclusions come last; the first pair whose options are both given is told.
  for (const Exclusion& pair : mode->excludes) {
    if (options.has(pair.first) && options.has(pair.second)) {
      throw UsageError(std::string(pair.message));
    }
  }
  return *mode;
}

// Either suffix, or a slash anywhere: "dir/Loan" counts as a path even without the extension,
// while a plain class name does not.
bool IsScenarioPath(const std::string& form) {
  return form.ends_with(std::string(".") + kScenarioExtension) ||
         form.find('/') != std::string::npos;
}

// Unknown names are refused with a pointer to --list, so callers can use the reference without
// checking it.
const FormSpec& FormNamed(const std::string& className) {
  const FormSpec* form = FindForm(className);
  if (form == nullptr) throw UsageError("unknown form " + Quoted(className) + " (see --list)");
  return *form;
}

}  // namespace vertora
