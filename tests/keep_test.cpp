// Scenario files, tape entries and the tape file, and what vertora-calc
// does with them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/catalogue.h"
#include "forms/field_keys.h"
#include "forms/utf.h"
#include "keep/atomic_file.h"
#include "keep/scenario.h"
#include "keep/tape_file.h"
#include "tests/calc_run.h"
#include "tests/keep_fixture.h"

namespace vertora {
namespace {

// A text each input accepts, or at least one it reads: its first keyword
// for a choice, a date or a list for a text rule, else a small number.
std::u16string SampleText(const Input& input) {
  // Choice inputs take their first keyword.
  if (input.rule == InputRule::Choice) return std::u16string(input.choices.front());
  if (input.rule == InputRule::Text) {
    // Text rules named "date…" get an ISO date; other text rules get a list with an arithmetic
    // item.
    return input.textRule != nullptr && input.textRule->name.starts_with("date") ? u"2024-01-31"
                                                                                 : u"-100;60*2";
  }
  return u"12";
}

HeadlessRequest EveryInputAndSection(const FormSpec& form) {
  HeadlessRequest run;
  for (const Input* input : DistinctInputs(form))
    run.fields.emplace_back(input->id, SampleText(*input));
  // Presses are cleared so that only the sections listed below follow, one per section, in the
  // form's order.
  run.presses.clear();
  for (const Section& section : form.sections) run.presses.push_back(section.button);
  return run;
}

TEST(Scenario, EveryFormRoundTripsToTheSameInputsAndResults) {
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(form->className);
    const HeadlessRequest run = EveryInputAndSection(*form);
    const FormRequest read = ParseScenario(ScenarioText(*form, run));
    ASSERT_EQ(read.form, form);
    // Fields are compared as sets, since their order after a round trip is not part of the check.
    EXPECT_EQ(std::set(read.run.fields.begin(), read.run.fields.end()),
              std::set(run.fields.begin(), run.fields.end()));
    EXPECT_EQ(read.run.presses, run.presses);
    // The results must match too, not only the parsed request.
    EXPECT_EQ(RunHeadless(*form, read.run).results, RunHeadless(*form, run).results);
  }
}

TEST(Scenario, SavedFileNamesFieldsAndButtons) {
  const FormSpec& tvm = *FindForm("TVM");
  HeadlessRequest run;
  run.fields = {{tvm.inputNamed("n")->id, u"360"}, {tvm.inputNamed("i")->id, u"6"}};
  run.presses = {tvm.sectionNamed("solve_pmt")->button};
  // The exact layout: two-space indents, fields in request order, and a final newline.
  EXPECT_EQ(ScenarioText(tvm, run),
            "{\n  \"format\": \"vertora-scenario\",\n  \"version\": 1,\n  \"form\": \"TVM\",\n"
            "  \"fields\": {\n    \"n\": \"360\",\n    \"i\": \"6\"\n  },\n"
            "  \"press\": [\n    \"solve_pmt\"\n  ]\n}\n");
}

TEST(Scenario, SuggestedFileNameComesFromTheCaption) {
  const struct {
    std::string_view caption, fallback, expected;
  } cases[] = {
      {"4. Absolute solvency ratio", "ABSOLIUTAUS_MOKUMO_KOEF_3_4", "absolute-solvency-ratio.vertora"},
      {"19.  Economic Order Value", "X", "economic-order-value.vertora"},
      {"3. Cash flows: NPV, IRR, MIRR, payback", "X", "cash-flows-npv-irr-mirr-payback.vertora"},
      {"2. ROA (Return on Assets)", "X", "roa-return-on-assets.vertora"},
      {"Año 2027", "X", "año-2027.vertora"},
      {"12. ", "BREAK_EVEN", "break_even.vertora"},
      {"", "ROA_3_2", "roa_3_2.vertora"},
  };
  // From the cases: a leading number and dot are dropped, letters are lowercased, runs of spaces
  // and punctuation become one hyphen, and non-ASCII letters stay; a caption left empty falls back
  // to the class name in lowercase with its underscores.
  for (const auto& c : cases) EXPECT_EQ(ScenarioFileName(c.caption, c.fallback), c.expected);
}

TEST(Scenario, BadFilesNameTheFileAndTheFault) {
  const ScratchFolder folder;
  const std::string head = R"({"format": "vertora-scenario", "version": 1, )";
  const struct {
    std::string bytes;
    std::string says;
  } cases[] = {
      {"", "not JSON"},
      {"{\"format\": ", "not JSON"},
      {"\xFF\xFE{}", "not UTF-8"},
      {"[1, 2]", "not a Vertora scenario"},
      {R"({"format": "other", "version": 1, "form": "ROA_3_2"})", "not a Vertora scenario"},
      {R"({"version": 1, "form": "ROA_3_2"})", "not a Vertora scenario"},
      {R"({"format": "vertora-scenario", "version": 2, "form": "ROA_3_2"})", "newer Vertora"},
      {R"({"format": "vertora-scenario", "version": "1", "form": "ROA_3_2"})", "\"version\""},
      {R"({"format": "vertora-scenario", "form": "ROA_3_2"})", "\"version\""},
      {head + R"("form": "NO_SUCH"})", "unknown form \"NO_SUCH\""},
      {head + R"("fields": {}})", "needs \"form\""},
      {head + R"("form": "ROA_3_2", "fields": {"profit": "1"}})",
       "field \"profit\" is not an input of ROA_3_2"},
      {head + R"("form": "ROA_3_2", "fields": {"net_profit": 1}})", "must be a text"},
      {head + R"("form": "ROA_3_2", "fields": ["1"]})", "\"fields\" must be an object"},
      {head + R"("form": "ROA_3_2", "press": ["solve"]})", "no section of ROA_3_2"},
      {head + R"("form": "ROA_3_2", "press": "ok"})", "\"press\" must be an array"},
      {head + R"("form": "ROA_3_2", "feilds": {}})", "unknown key \"feilds\""},
      {head + R"("form": "ROA_3_2", "fields": {"1018": "1", "total_assets": "2"}})",
       "fields \"1018\" and \"total_assets\" name the same input"},
  };
  // All cases reuse one file, so each message must name that path.
  for (const auto& [bytes, says] : cases) {
    const fs::path file = folder / "bad.vertora";
    Write(file, bytes);
    try {
      ReadScenarioFile(file.string());
      ADD_FAILURE() << "read: " << bytes;
    } catch (const ScenarioError& fault) {
      const std::string message = fault.what();
      // Every message starts with the file's path and ": ".
      EXPECT_TRUE(message.starts_with(file.string() + ": ")) << message;
      EXPECT_NE(message.find(says), std::string::npos) << message;
    }
  }
  EXPECT_THROW(ReadScenarioFile((folder / "missing.vertora").string()), ScenarioError);
  // A missing file and a folder are refused just like bad contents.
  EXPECT_THROW(ReadScenarioFile(folder.path().string()), ScenarioError);
}

TEST(Tape, EntryHoldsInputsPressedResultsAndReadsBack) {
  const TapeEntry entry = SampleEntry("200000");
  EXPECT_EQ(entry.form, "TVM");
  EXPECT_EQ(entry.press, std::vector<std::string>{"solve_pmt"});
  ASSERT_EQ(entry.results.size(), 1u);
  EXPECT_EQ(entry.results[0], (std::pair<std::string, std::string>{"pmt", "-1199.10"}));
  const std::string line = TapeLine(entry);
  // The time comes fixed from SampleEntry, so the line's start is exact.
  EXPECT_TRUE(line.starts_with(R"({"time":"2026-03-01T14:05:09+01:00","form":"TVM","fields":{)"));
  // One entry makes exactly one line, ending in its only newline.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_EQ(ParseTapeLine(line), entry);
  // A number where text belongs makes the line no entry at all.
  EXPECT_EQ(ParseTapeLine(R"({"form": "TVM", "fields": {"n": 3}})"), std::nullopt);
  EXPECT_EQ(ParseTapeLine("[]"), std::nullopt);
}

TEST(Tape, CutLastLineIsLeftOutWithOneMessage) {
  const std::string whole = TapeLine(SampleEntry("1000")) + TapeLine(SampleEntry("2000"));
  const std::string third = TapeLine(SampleEntry("3000"));
  // Half of the third line has no newline, so it is read as cut short rather than as a bad line.
  const TapeContents cut = ReadTape(whole + third.substr(0, third.size() / 2));
  EXPECT_EQ(cut.entries.size(), 2u);
  EXPECT_EQ(cut.problem, "The last entry of the tape was cut short and is left out.");

  const TapeContents complete = ReadTape(whole + third);
  EXPECT_EQ(complete.entries.size(), 3u);
  EXPECT_EQ(complete.problem, "");
  const TapeContents spoiled = ReadTape("garbage\n" + whole + "\n{\"form\": 5}\n");
  EXPECT_EQ(spoiled.entries.size(), 2u);
  // The empty line between whole and {"form": 5} is skipped silently; only "garbage" and {"form":
  // 5} count, giving 2.
  EXPECT_EQ(spoiled.problem, "2 lines are no tape entries and are left out.");
}

TEST(TapeFile, AppendsAfterALineACrashCutShort) {
  const ScratchFolder folder;
  const std::string first = TapeLine(SampleEntry("1000"));
  // A complete line followed by the first 20 bytes of another, with no closing newline, as a crash
  // would leave it.
  Write(folder / "tape.jsonl", first + first.substr(0, 20));
  TapeFile tape(folder / "tape.jsonl");
  ASSERT_EQ(tape.append(SampleEntry("2000")), "");
  const TapeContents contents = tape.load();
  ASSERT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(contents.entries[1], SampleEntry("2000"));
  // The new entry reads back whole, so append must have started it on a fresh line; the cut bytes
  // stay as one bad line.
  EXPECT_EQ(contents.problem, "1 line is no tape entry and is left out.");
}

TEST(TapeFile, KeepsTheNewestAndMovesTheOldestToOneRotatedFile) {
  const ScratchFolder folder;
  TapeFile tape(folder / "tape.jsonl", 10);
  for (int i = 1; i <= 25; ++i) ASSERT_EQ(tape.append(SampleEntry(std::to_string(i))), "");
  const auto pvOf = [](const TapeEntry& entry) {
    for (const auto& [name, text] : entry.fields)
      if (name == "pv") return std::stoi(text);
    return 0;
  };
  const TapeContents live = tape.load();
  const TapeContents rotated = ReadTape(Read(tape.rotatedPath()));
  EXPECT_EQ(tape.rotatedPath().filename(), "tape.1.jsonl");
  // 12 entries make the file a tenth too long: 2 move; at 24, 12 more.
  ASSERT_EQ(live.entries.size(), 11u);
  // The live file keeps 15..25, one more than the cap of 10.
  EXPECT_EQ(pvOf(live.entries.front()), 15);
  EXPECT_EQ(pvOf(live.entries.back()), 25);
  ASSERT_EQ(rotated.entries.size(), 10u);
  EXPECT_EQ(pvOf(rotated.entries.front()), 5);
  // The rotated file holds 5..14, and entries 1..4 are gone.
  EXPECT_EQ(pvOf(rotated.entries.back()), 14);
}

TEST(TapeFile, UnwritablePlaceGivesAMessage) {
  const ScratchFolder folder;
  Write(folder / "file", "");
  // The tape's folder is a regular file, so nothing can be made inside it.
  TapeFile tape(folder / "file" / "tape.jsonl");
  EXPECT_NE(tape.append(SampleEntry("1000")), "");
  EXPECT_NE(tape.rewrite({}), "");
  EXPECT_NE(WriteFileAtomically(folder / "file" / "a.vertora", "{}"), "");
}

TEST(TapeFile, ReadOnlyFolderGivesAMessageAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const ScratchFolder folder;
  TapeFile tape(folder / "tape.jsonl");
  ASSERT_EQ(tape.append(SampleEntry("1000")), "");
  const std::string before = Read(tape.path());
  // Read and execute only: the folder's files can be read, but no file can be made in it.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_NE(tape.rewrite({}), "");
  EXPECT_NE(WriteFileAtomically(folder / "new.vertora", "{}"), "");
  // Write permission comes back before the checks, so the folder can be removed afterwards.
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(Read(tape.path()), before);
  // Only the tape remains: the failed writes left no temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(CalcScenario, RunsLikeTheSameRequestOnTheCommandLine) {
  const ScratchFolder folder;
  const fs::path file = folder / "loan.vertora";
  Write(file, R"({"format": "vertora-scenario", "version": 1, "form": "TVM",
    "fields": {"n": "360", "i": "6", "pv": "200000", "fv": "0"}, "press": ["solve_pmt"]})");
  const std::vector<std::string> direct = {"TVM",  "n=360",   "i=6",      "pv=200000",
                                           "fv=0", "--press", "solve_pmt"};
  for (const std::string json : {"", "--json"}) {
    std::vector<std::string> fromFile = {file.string()}, fromArgs = direct;
    // The comma operator appends "--json" to both argument lists.
    if (!json.empty()) fromFile.push_back(json), fromArgs.push_back(json);
    const CalcRun scenario = Calc(fromFile);
    const CalcRun args = Calc(fromArgs);
    EXPECT_EQ(scenario.status, 0) << scenario.err;
    EXPECT_EQ(scenario.out, args.out);
    EXPECT_NE(scenario.out.find("-1199.10"), std::string::npos);
  }
  // A field given on the command line takes the scenario's place.
  EXPECT_NE(Calc({file.string(), "i=7"}).out.find("-1330.60"), std::string::npos);

  Write(folder / "bad.vertora", R"({"format": "vertora-scenario", "version": 9, "form": "TVM"})");
  const CalcRun bad = Calc({(folder / "bad.vertora").string()});
  EXPECT_EQ(bad.status, 2);
  // Messages about a scenario file carry the program name, then the file's path.
  EXPECT_TRUE(bad.err.starts_with("vertora-calc: " + (folder / "bad.vertora").string() + ": "));
}

TEST(CalcVerify, CutTapeVerifiesAndAnEditedResultIsReported) {
  const ScratchFolder folder;
  const std::string last = TapeLine(SampleEntry("3000"));
  std::string tape = TapeLine(SampleEntry("1000")) + TapeLine(SampleEntry("2000")) +
                     last.substr(0, last.size() - 30);
  Write(folder / "tape.jsonl", tape);
  const CalcRun clean = Calc({"--verify", (folder / "tape.jsonl").string()});
  EXPECT_EQ(clean.status, 0);
  // Only the two whole lines are replayed; the cut line goes to standard error instead.
  EXPECT_EQ(clean.out, "2 entries replayed, 0 differ\n");
  EXPECT_NE(clean.err.find("line 3 is cut short"), std::string::npos) << clean.err;

  const std::string shown = SampleEntry("2000").results[0].second;
  // The replaced length is 7 for `"pmt":"` plus the value plus 1 for its closing quote.
  tape.replace(tape.find("\"pmt\":\"" + shown + "\""), 8 + shown.size(), "\"pmt\":\"-1.00\"");
  const CalcRun edited = Calc({"--verify", "-"}, tape);
  EXPECT_EQ(edited.status, 1);
  // A report names the line, its time and form, and each result whose recorded text differs from
  // today's.
  EXPECT_EQ(edited.out,
            "line 2 (2026-03-01T14:05:09+01:00, TVM):\n  pmt: recorded \"-1.00\", today \"" +
                shown + "\"\n2 entries replayed, 1 differs\n");
}

TEST(CalcBatch, ReplaysATapeLinePastItsOwnKeys) {
  const TapeEntry entry = SampleEntry("200000");
  // The first line is a whole tape entry, with its time and results; the second line carries an
  // unknown "result" key.
  const CalcRun run = Calc({"--batch"}, TapeLine(entry) + "{\"form\": \"TVM\", \"result\": {}}\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  // The tape line's own extra keys are accepted, and its result is given again, under the key
  // "1514".
  EXPECT_NE(lines[0].find("\"1514\":\"-1199.10\""), std::string::npos) << lines[0];
  // The bad line gets its own error line, and it does not stop the run.
  EXPECT_NE(lines[1].find("unknown key \\\"result\\\""), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace vertora
