// vertora-calc without a process: every mode through RunCalc over string
// streams, the CSV reader and writer, and the labels of --describe.
// Only ROA_3_2 (inputs 1017, 1018; result 1020) is used.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/batch.h"
#include "cli/calc_main.h"
#include "cli/csv.h"
#include "cli/form_info.h"
#include "tests/calc_run.h"

namespace vertora {
namespace {

using nlohmann::json;

// Joins `times` copies of text; zero or fewer gives an empty string. The tests use it to build
// press lists of 1000 and 1001 entries.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// --- Modes ------------------------------------------------------------------------------------

TEST(CalcModes, ListNamesEachFormWithTemplateAndCaption) {
  const CalcRun run = Calc({"--list"});
  EXPECT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  // Each --list line is the form name, its template id and its caption, separated by tabs.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ROA_3_2\t326\t2. ROA (Return on Assets)"),
            lines.end());
  // Every line must have exactly two tabs, so a tab inside a caption would break the check.
  for (const auto& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
}

TEST(CalcModes, DescribeShowsSectionsInputsAndResultsWithLabels) {
  const CalcRun run = Calc({"--describe", "ROA_3_2"});
  EXPECT_EQ(run.status, 0);
  // The whole text is compared, so any change of spacing or quoting in --describe fails the test.
  EXPECT_EQ(run.out,
            "ROA_3_2  template 326  \"2. ROA (Return on Assets)\"\n"
            "section 1  ok\n"
            "  input   1017  net_profit  \"Net profit\"  signed real\n"
            "  input   1018  total_assets  \"Total assets\"  signed real\n"
            "  guard   NaN when total assets is 0\n"
            "  result  1020  roa_pct  \"ROA (Return on Assets) %\"  %0.2lf\n"
            "    formula  roa_pct = net_profit / total_assets * 100  \"Return on assets %\"\n");
  // The JSON adds each result's formula, its terms and the section's guards.
  const json described = json::parse(Calc({"--describe", "ALTMAN_Z_3", "--json"}).out);
  // The third result of the first section. Its terms name the formula's inputs and say how each is
  // shown.
  const json& listed = described["sections"][0]["results"][2];
  EXPECT_EQ(listed["formula"], "(1.4 * x2 + 1.2 * x1 + 3.3 * x3 + 0.6 * x4) + 0.995 * x5");
  EXPECT_EQ(listed["terms"][0]["name"], "total_assets");
  EXPECT_EQ(listed["terms"][0]["shown"], "total liabilities + total equity");
  EXPECT_EQ(described["sections"][0]["guards"][1]["shown"], "total liabilities is 0");
  // A worksheet's figures come out of one computation: no formula to show.
  EXPECT_FALSE(
      json::parse(Calc({"--describe", "TVM", "--json"}).out)["sections"][0].contains("guards"));
}

TEST(CalcModes, DescribeSaysWhatAnEmptyChoiceMeans) {
  const CalcRun run = Calc({"--describe", "TVM"});
  EXPECT_NE(run.out.find("  input   1518  timing  \"Payments at\"  one of end begin, may be empty "
                         "(empty means end)\n"),
            std::string::npos)
      << run.out;
  const json described = json::parse(Calc({"--describe", "LOAN_PLANNER", "--json"}).out);
  // Input 3 of the first section is a choice whose empty value stands for 12.
  EXPECT_EQ(described["sections"][0]["inputs"][3]["rule"],
            "one of 12 1 2 4 26 52, may be empty (empty means 12)");
}

TEST(CalcModes, OneRunPrintsMessagesThenLabelledResults) {
  // -15 / 300 × 100 gives -5.00, printed with the result's %0.2lf format.
  EXPECT_EQ(Calc({"ROA_3_2", "1017=-15", "1018=300"}).out,
            "ROA (Return on Assets) % (1020): -5.00\n");

  // Two presses: each shows its own message box; the text after the first '=' is the field's.
  const CalcRun run = Calc({"ROA_3_2", "1017=a=b", "--press", "1", "1018=2", "--press", "1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "ERROR !!!: Net profit must be real number !!!\n"
            "ERROR !!!: Net profit must be real number !!!\n"
            "ROA (Return on Assets) % (1020): NaN\n");
}

TEST(CalcModes, JsonPrintsTheBatchObject) {
  const CalcRun run = Calc({"ROA_3_2", "1017=-15", "1018=300", "--json"});
  EXPECT_EQ(run.status, 0);
  // The object's keys are form, messages, results and report; report is null because this form has
  // no schedule.
  EXPECT_EQ(json::parse(run.out), json::parse(R"({"form": "ROA_3_2", "messages": [],
            "results": {"1020": "-5.00"}, "report": null})"));
}

TEST(CalcModes, HelpAndVersion) {
  const CalcRun help = Calc({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* mode :
       {"--list", "--describe ROA_3_2", "--batch", "--csv", "--press", "--json"}) {
    EXPECT_NE(help.out.find(mode), std::string::npos) << mode;
  }
  const CalcRun version = Calc({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vertora-calc 1.4.0\n");
}

TEST(CalcModes, UsageErrorsExitTwoWithOneLine) {
  // Every usage error must exit with status 2, print nothing to standard output, and print one
  // line to standard error that starts with the program name.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, "nothing to do"},
      {{"NO_SUCH_FORM"}, "unknown form \"NO_SUCH_FORM\""},
      {{"--describe", "NO_SUCH_FORM"}, "unknown form"},
      {{"ROA_3_2", "1019=5"}, "field \"1019\" is not an input of ROA_3_2"},
      {{"ROA_3_2", "x=5"},
       "field \"x\" is not an input of ROA_3_2; its inputs are net_profit, total_assets"},
      {{"ROA_3_2", "1017"}, "expected NAME=TEXT or ID=TEXT"},
      {{"ROA_3_2", "--press", "3"}, "button 3 is no section of ROA_3_2"},
      {{"ROA_3_2", "--press", "one"},
       "button \"one\" is no section of ROA_3_2; its buttons are ok"},
      {{"ROA_3_2", "profit=1"}, "its inputs are net_profit, total_assets"},
      {{"--list", "--batch"}, "exclude one another"},
      {{"--list", "--json"}, "--json"},
      {{"--csv", "-"}, "--csv needs CLASS"},
      {{"ROA_3_2", "1017=1", "--csv", "-"}, "CSV header"},
      {{"ROA_3_2", "--csv", "/no/such/file.csv"},
       "cannot open /no/such/file.csv: No such file or directory"},
      {{"ROA_3_2", "--csv", "/"}, "cannot open /: Is a directory"},
      {{"ROA_3_2", "1017=1", "1017=2"}, "field \"1017\" is given twice"},
      {{"ROA_3_2", "net_profit=1", "1017=2"}, "name the same input"},
      {{"--frobnicate"}, "frobnicate"},
      {{"ROA_3_2", "1017=\xC3\x28"}, "argument 2 is not valid UTF-8"},
      {{"ROA_3_2", "1017=\xED\xA0\x80"}, "argument 2 is not valid UTF-8"},  // a surrogate
  };
  // Adds 1001 presses both to a plain run and to a CSV run, one more than the limit of 1000.
  std::vector<std::string> manyPresses = {"ROA_3_2"};
  std::vector<std::string> manyCsvPresses = {"ROA_3_2", "--csv", "-"};
  for (int i = 0; i < 1001; ++i) {
    for (auto* args : {&manyPresses, &manyCsvPresses}) args->insert(args->end(), {"--press", "ok"});
  }
  // The two limits word their errors differently: a request counts its own presses, while a CSV
  // run counts the --press flags it was given.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } tooManyPresses[] = {
      {manyPresses, "a request presses at most 1000 buttons; this one has 1001"},
      {manyCsvPresses, "a run presses at most 1000 buttons; 1001 --press given"},
  };
  for (const auto& [args, says] : tooManyPresses) {
    const CalcRun run = Calc(args);
    EXPECT_EQ(run.status, 2);
    // These errors are compared in full, not searched for a fragment.
    EXPECT_EQ(run.err, "vertora-calc: " + says + "\n");
  }
  for (const auto& [args, says] : cases) {
    const CalcRun run = Calc(args);
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("vertora-calc: "));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_NE(run.err.find(says), std::string::npos) << says;
  }
}

// An output whose every write fails as write(2) does, with `error` in errno.
class FailingOutput : public std::streambuf {
 public:
  // Every write fails and leaves error_ in errno, so the code under test reports the errno it
  // would get from a real failed write.
  explicit FailingOutput(int error) : error_(error) {}

 protected:
  // overflow signals failure with eof, xsputn by writing no characters, and sync with -1. Each
  // sets errno first.
  int_type overflow(int_type) override { return Fail(traits_type::eof()); }
  std::streamsize xsputn(const char*, std::streamsize) override { return Fail(0); }
  int sync() override { return Fail(-1); }

 private:
  template <class T>
  T Fail(T result) {
    errno = error_;
    return result;
  }
  int error_;
};

TEST(CalcModes, OutputThatCannotBeWrittenEndsWithStatusOne) {
  // Each mode writes to standard output, so each one meets the failing stream.
  const std::vector<std::string> modes[] = {
      {"--batch"},
      {"ROA_3_2", "--csv", "-"},
      {"--list"},
      {"--describe", "ROA_3_2"},
      {"ROA_3_2", "1017=1", "1018=2"},
      {"LOAN_PLANNER", "amount=1000", "rate=5", "payments=12", "--table", "csv"},
      {"--help"},
  };
  // A reader that went away ends the run quietly, as the signal it replaces
  // would; any other failure says why.
  const struct {
    int error;
    std::string says;
  } outputs[] = {
      {EPIPE, ""},
      {ENOSPC, "vertora-calc: cannot write the output: No space left on device\n"},
      {EBADF, "vertora-calc: cannot write the output: Bad file descriptor\n"},
  };
  for (const auto& [error, says] : outputs) {
    for (const auto& args : modes) {
      SCOPED_TRACE(args.front() + " " + std::to_string(error));
      // The batch run gets one JSON request line; the others get a CSV header for 1017 and 1018
      // with one row.
      std::istringstream in(args.front() == "--batch" ? R"({"form": "ROA_3_2"})"
                                                        "\n"
                                                      : "1017,1018\n1,2\n");
      FailingOutput failing(error);
      std::ostream out(&failing);
      std::ostringstream err;
      // Every mode must end with status 1 whatever the errno; only the message on standard error
      // differs.
      EXPECT_EQ(RunCalc(args, in, out, err), 1);
      EXPECT_EQ(err.str(), says);
    }
  }
}

// --- Batch ------------------------------------------------------------------------------------

TEST(CalcBatch, AnswersEveryLineAndSkipsBlankOnes) {
  // Empty lines, lines of blanks and CRLF line ends are all accepted, and a skipped line produces
  // no answer.
  const CalcRun run =
      Calc({"--batch"}, R"({"form": "ROA_3_2", "fields": {"1017": "-15", "1018": "300"}})"
                        "\n\n  \r\n"
                        R"({"form": "ROA_3_2", "fields": {"1018": "0"}, "press": [1, 1]})"
                        "\r\n");
  EXPECT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0]), json::parse(R"({"form": "ROA_3_2", "messages": [],
            "results": {"1020": "-5.00"}, "report": null})"));
  const json second = json::parse(lines[1]);
  // Field 1017 is never given, so each of the two presses adds one message. A total of 0 makes the
  // result NaN.
  EXPECT_EQ(second["messages"].size(), 2u);
  EXPECT_EQ(second["results"]["1020"], "NaN");
}

TEST(CalcBatch, BadLinesGiveAnErrorAndTheRunGoesOn) {
  const struct {
    std::string line;
    std::string says;
  } cases[] = {
      {"not json", "not JSON"},
      {"[1, 2]", "must be a JSON object"},
      {R"({"fields": {}})", "needs \"form\""},
      {R"({"form": "NO_SUCH_FORM"})", "unknown form \"NO_SUCH_FORM\""},
      {R"({"form": "ROA_3_2", "fields": {"1020": "1"}})",
       "field \"1020\" is not an input of ROA_3_2"},
      {R"({"form": "ROA_3_2", "fields": {"abc": "1"}})", "its inputs are net_profit, total_assets"},
      {R"({"form": "ROA_3_2", "fields": {"1017": 15}})", "field 1017 must be a text"},
      {R"({"form": "ROA_3_2", "fields": ["1017"]})", "\"fields\" must be an object"},
      {R"({"form": "ROA_3_2", "press": [2]})", "button 2 is no section of ROA_3_2"},
      {R"({"form": "ROA_3_2", "press": [4294967297]})", "is no section of ROA_3_2"},
      {R"({"form": "ROA_3_2", "press": ["1"]})", "is no section"},
      {R"({"form": "ROA_3_2", "press": 1})", "\"press\" must be an array"},
      {R"({"form": "ROA_3_2", "feilds": {}})", "unknown key \"feilds\""},
      {R"({"form": "ROA_3_2", "form": "ROA_3_2"})", "\"form\" is given twice; give it once"},
      {R"({"form": "ROA_3_2", "fields": {}, "fields": {}})", "\"fields\" is given twice"},
      {R"({"form": "ROA_3_2", "fields": {"1017": "1", "1017": "2"}})",
       "field \"1017\" is given twice; give it once"},
      {R"({"form": "ROA_3_2", "fields": {"1017": "1", "net_profit": "2"}})",
       "fields \"1017\" and \"net_profit\" name the same input; give it once"},
      {R"({"form": "ROA_3_2", "press": [)" + Repeated("1, ", 1000) + "1]}",
       "a request presses at most 1000 buttons; this one has 1001"},
      {"{\"form\": \"ROA_3_2\", \"fields\": {\"1017\": \"\xFF\"}}", "not JSON"},
      {R"({"form": "ROA_3_2", "fields": {"1017": "\ud800"}})", "not JSON"},
      {R"({"form": "ROA_3_2", "fields": {"1017": "\udc00x"}})", "not JSON"},
  };
  // A minimal good request follows each bad line, which proves the run goes on after every error.
  // Answers therefore alternate between error and result.
  std::string input;
  for (const auto& c : cases) input += c.line + "\n" + R"({"form": "ROA_3_2"})" + "\n";
  const CalcRun run = Calc({"--batch"}, input);
  EXPECT_EQ(run.status, 1);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    // An error answer holds only the "error" key.
    const json error = json::parse(lines[2 * i]);
    ASSERT_EQ(error.size(), 1u);
    EXPECT_NE(error["error"].get<std::string>().find(cases[i].says), std::string::npos)
        << error["error"];
    // The good request gives no fields, so its result is NaN.
    EXPECT_EQ(json::parse(lines[2 * i + 1])["results"]["1020"], "NaN");
  }
}

TEST(CalcBatch, AThousandPressesRunAndShowTheLastSchedule) {
  // 999 copies of "1, " plus a final 1 make exactly 1000 presses, the most allowed.
  const CalcRun run = Calc({"--batch"}, R"({"form": "LOAN_PLANNER", "fields": {"amount": "1000", )"
                                        R"("rate": "5", "payments": "12"}, "press": [)" +
                                            Repeated("1, ", 999) + "1]}\n");
  EXPECT_EQ(run.status, 0);
  const json answer = json::parse(run.out);
  // The table holds the 12 rows of the last press alone; rows from earlier presses do not pile up.
  EXPECT_EQ(answer["table"]["rows"].size(), 12u);
  EXPECT_EQ(answer["results"]["1580"], "85.59");
}

TEST(CalcBatch, OverlongLineIsAnErrorWithoutHoldingIt) {
  // The first line is 101 bytes against a limit of 64. It is reported as an error, and the request
  // after it is still answered.
  std::istringstream in(std::string(100, ' ') + "x\n" + R"({"form": "ROA_3_2"})" + "\n");
  std::ostringstream out;
  EXPECT_EQ(RunBatchLines(in, out, 64), 1);
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("longer than 64 bytes"), std::string::npos);
  EXPECT_EQ(json::parse(lines[1])["form"], "ROA_3_2");
}

// --- CSV mode ---------------------------------------------------------------------------------

TEST(CalcCsv, OneOutputRowPerInputRow) {
  // The three-byte prefix before the header is dropped, and the header may list the inputs in any
  // order. Quoted cells, including one that spans two lines, are echoed with their quoting. The
  // last row has no line end and is still read.
  const CalcRun run = Calc({"ROA_3_2", "--csv", "-"},
                           "\xEF\xBB\xBF"
                           "1018,1017\r\n"
                           "300,-15\r\n"
                           "0,7\r\n"
                           "\r\n"
                           "\"1,5\",\"x\"\"y\"\n"
                           "2,\"multi\nline\"\n"
                           "4,1");
  EXPECT_EQ(run.status, 0) << run.err;
  // Two new columns are added: the result and the messages. Several messages are joined by " | ".
  // Total assets of 0 gives NaN with no message, while 1 / 4 × 100 gives 25.00.
  EXPECT_EQ(run.out,
            "1018,1017,1020,messages\n"
            "300,-15,-5.00,\n"
            "0,7,NaN,\n"
            "\"1,5\",\"x\"\"y\",NaN,ERROR !!!: Net profit must be real number !!! | "
            "ERROR !!!: Total assets must be real number !!!\n"
            "2,\"multi\nline\",NaN,ERROR !!!: Net profit must be real number !!!\n"
            "4,1,25.00,\n");
}

TEST(CalcCsv, PressesTheButtonsGivenAndLeavesOtherInputsEmpty) {
  // Net profit is missing from the header and stays empty, so each of the two presses adds a
  // message.
  const CalcRun run = Calc({"ROA_3_2", "--csv", "-", "--press", "1", "--press", "1"}, "1018\n10\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1018,1020,messages\n"
            "10,NaN,ERROR !!!: Net profit must be real number !!! | "
            "ERROR !!!: Net profit must be real number !!!\n");
}

TEST(CalcCsv, FaultyRowsNameTheirFaultAndTheRunGoesOn) {
  const CalcRun run = Calc({"ROA_3_2", "--csv", "-"}, "1017,1018\n1,2,3\n\xFF,2\n1,4\n7\n");
  EXPECT_EQ(run.status, 1);
  // A faulty row echoes only the header's columns: an extra cell is dropped and a missing one is
  // left empty. The result stays empty, and the fault with its line number goes into the messages
  // column. Any fault makes the run's status 1.
  EXPECT_EQ(run.out,
            "1017,1018,1020,messages\n"
            "1,2,,\"line 2: 3 cells, the header has 2\"\n"
            "\xFF,2,,line 3: the cell of 1017 is not valid UTF-8\n"
            "1,4,25.00,\n"
            "7,,,\"line 5: 1 cell, the header has 2\"\n");
}

TEST(CalcCsv, BadHeaderIsAUsageError) {
  // These headers name a result, repeat an input, pad a name with a space, are empty, or use
  // unknown names. Each one stops the run before any output.
  for (const std::string header : {"1017,1020", "1017,1017", "1017, 1018", "", "net,assets"}) {
    const CalcRun run = Calc({"ROA_3_2", "--csv", "-"}, header + "\n1,2\n");
    EXPECT_EQ(run.status, 2) << header;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("header"), std::string::npos) << run.err;
  }
}

TEST(CalcCsv, UnreadableInputKeepsTheRowsBeforeIt) {
  const CalcRun run = Calc({"ROA_3_2", "--csv", "-"}, "1017,1018\n1,2\n\"3,4\n5,6\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "1017,1018,1020,messages\n1,2,50.00,\n");
  EXPECT_EQ(run.err, "vertora-calc: standard input: line 3: a quoted cell is never closed\n");
}

TEST(CalcCsv, AgreesWithBatchMode) {
  // The same rows pass through the CSV run and through RunBatchRequest, including empty, malformed
  // and negative-zero inputs.
  const char* rows[][2] = {{"-15", "300"}, {"1e3", "7"}, {"-", "3"}, {"0.1", "-0.3"},
                           {"5", "-0"},    {"x", "2"},   {"", ""}};
  std::string csv = "1017,1018\n";
  for (const auto& row : rows) csv += std::string(row[0]) + "," + row[1] + "\n";
  const auto csvLines = Lines(Calc({"ROA_3_2", "--csv", "-"}, csv).out);
  ASSERT_EQ(csvLines.size(), std::size(rows) + 1);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto batch = RunBatchRequest(
        {{"form", "ROA_3_2"}, {"fields", {{"1017", rows[i][0]}, {"1018", rows[i][1]}}}});
    std::string messages;
    for (const auto& message : batch["messages"]) {
      // Each message is written as "caption: text", and the messages are joined by " | ", as CSV
      // mode writes them.
      if (!messages.empty()) messages += " | ";
      messages += message["caption"].get<std::string>() + ": " + message["text"].get<std::string>();
    }
    std::string expected = std::string(rows[i][0]) + "," + rows[i][1] + "," +
                           batch["results"]["1020"].get<std::string>() + ",";
    // The messages cell is quoted only where AppendCsvCell would quote it, matching the CSV
    // writer's own output.
    AppendCsvCell(expected, messages);
    EXPECT_EQ(csvLines[i + 1], expected);
  }
}

// --- CSV reader and writer --------------------------------------------------------------------

using Records = std::vector<std::vector<std::string>>;

// Reads every record and skips blank ones. The record limit is kept small so that tests can reach
// it.
Records ReadAll(const std::string& text, std::size_t maxRecordBytes = 1000,
                std::size_t chunkBytes = CsvReader::kDefaultChunkBytes) {
  std::istringstream in(text);
  CsvReader reader(in, maxRecordBytes, chunkBytes);
  Records records;
  while (reader.next()) {
    if (reader.blank()) continue;
    auto& cells = records.emplace_back();
    for (std::size_t i = 0; i < reader.size(); ++i) cells.emplace_back(reader.cell(i));
  }
  return records;
}

TEST(CsvReader, ReadsQuotingAndLineEnds) {
  const struct {
    std::string text;
    Records records;
  } cases[] = {
      {"", {}},
      {"a", {{"a"}}},
      {"a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,,\n,", {{"a", "", ""}, {"", ""}}},
      {"\"a,b\",\"c\"\"d\"", {{"a,b", "c\"d"}}},
      {"\"\"", {{""}}},
      {"\"line\r\nend\",x\n", {{"line\r\nend", "x"}}},
      {"a\r\rb\n", {{"a\r\rb"}}},  // a CR alone is no line end
      {"a,\r\n\r\nb\r", {{"a", ""}, {"b\r"}}},
      {"x,\"q,r\"\ny\n", {{"x", "q,r"}, {"y"}}},
      {"\n\r\n\na\n\n", {{"a"}}},
      {"\"q\"tail,x", {{"qtail", "x"}}},
      {"in\"side,x", {{"in\"side", "x"}}},
      {"\xEF\xBB\xBF"
       "a,b",
       {{"a", "b"}}},
      {"\xEF\xBB"
       "a",
       {{"\xEF\xBB"
         "a"}}},
  };
  // Small chunks put records across chunk ends, where reading in place gives way to reading
  // byte by byte.
  for (const std::size_t chunkBytes : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                       std::size_t{5}, CsvReader::kDefaultChunkBytes}) {
    // Every chunk size must read the same records.
    for (const auto& [text, records] : cases) {
      EXPECT_EQ(ReadAll(text, 1000, chunkBytes), records) << text << " in chunks of " << chunkBytes;
    }
  }
}

TEST(CsvReader, NumbersTheLineEachRecordStartsOn) {
  std::istringstream in("a\n\"b\nc\"\n\nd\r\n");
  CsvReader reader(in);
  std::vector<long> lines;
  while (reader.next()) lines.push_back(reader.line());
  EXPECT_EQ(lines, (std::vector<long>{1, 2, 4, 5}));
}

TEST(CsvReader, UnclosedQuoteAndOverlongRecordAreErrors) {
  try {
    ReadAll("a\nb\n\"never\nclosed");
    FAIL() << "no error";
  } catch (const CsvError& error) {
    EXPECT_STREQ(error.what(), "line 3: a quoted cell is never closed");
  }
  // With a limit of 10, a line of nine bytes passes and a line of ten fails.
  EXPECT_EQ(ReadAll(std::string(9, 'x') + "\n", 10).size(), 1u);
  EXPECT_THROW(ReadAll(std::string(10, 'x') + "\n", 10), CsvError);
  // An overlong record fails even after a good one, even without a line end, and even inside a
  // quoted cell.
  EXPECT_THROW(ReadAll("a\n" + std::string(20, 'x') + "\nb\n", 10), CsvError);
  EXPECT_THROW(ReadAll(std::string(20, 'x'), 10), CsvError);
  EXPECT_THROW(ReadAll("\"" + std::string(20, '\n'), 10), CsvError);
}

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndReadsBack) {
  // Only commas, quotes and line ends make a cell quoted, and inner quotes are doubled. Leading
  // and trailing spaces are written as they are.
  const struct {
    std::string cell;
    std::string written;
  } cases[] = {
      {"plain", "plain"},   {"", ""},
      {"a,b", "\"a,b\""},   {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\nb", "\"a\nb\""}, {"a\r\nb", "\"a\r\nb\""},
      {" pad ", " pad "},
  };
  for (const auto& [cell, written] : cases) {
    std::string out;
    AppendCsvCell(out, cell);
    EXPECT_EQ(out, written);
    AppendCsvCell(out += ",", cell);
    // The cell is written twice with a comma between; reading it back must give the same cell
    // twice.
    EXPECT_EQ(ReadAll(out), (Records{{cell, cell}})) << out;
  }
}

// --- Labels -----------------------------------------------------------------------------------

TEST(FieldLabel, NearestStaticTextToTheLeftElseTheGroupTitle) {
  // The layout places a label far to the left, one near the left and one to the right of edit 12.
  // A label sits a row above edit 21. The two results lie inside nested groups.
  const DialogTemplate layout = ParseDialogTemplate(R"({
    "id": 9001, "caption": "t", "size": [300, 200], "font": ["Arial", 10],
    "controls": [
      {"id": 10, "kind": "label", "text": "Far left", "rect": [5, 10, 40, 12]},
      {"id": 11, "kind": "label", "text": "Near left", "rect": [50, 10, 60, 12]},
      {"id": 12, "kind": "edit", "rect": [120, 8, 60, 14]},
      {"id": 13, "kind": "label", "text": "Right of it", "rect": [190, 10, 60, 12]},
      {"id": 20, "kind": "label", "text": "Row above", "rect": [5, 30, 100, 12]},
      {"id": 21, "kind": "edit", "rect": [120, 46, 60, 14]},
      {"kind": "group", "text": "Outer", "rect": [2, 70, 290, 100]},
      {"kind": "group", "text": "Inner", "rect": [100, 80, 100, 40]},
      {"id": 30, "kind": "result", "rect": [110, 90, 60, 14]},
      {"id": 31, "kind": "result", "rect": [110, 140, 60, 14]}
    ]})");
  // The nearest label on the same row and to the left wins; a label to the right is ignored.
  EXPECT_EQ(FieldLabel(layout, 12), "Near left");
  // "Row above" is not on the edit's row, and no group contains it, so its label is empty.
  EXPECT_EQ(FieldLabel(layout, 21), "");
  // Result 30 lies inside both groups, and the inner one is taken.
  EXPECT_EQ(FieldLabel(layout, 30), "Inner");
  // Result 31 lies below the inner group, which ends at y 120, but inside the outer one.
  EXPECT_EQ(FieldLabel(layout, 31), "Outer");
  // An id with no control gives an empty label.
  EXPECT_EQ(FieldLabel(layout, 99), "");
}

}  // namespace
}  // namespace vertora
