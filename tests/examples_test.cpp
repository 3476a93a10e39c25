// Every worked example under tests/examples/*.jsonl, run through the same
// batch path as `vertora-calc --batch`.
//
// One case per line: a batch request plus "expect": {"messages": [...]
// (all of them, in order), "results": {...} (only the ids listed),
// "report": text or null, "report_lines": [lines the report must hold],
// "table_rows": {"0": [texts of the schedule's first row], "-1": [its last]}}.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/batch.h"

namespace vertora {
namespace {

using nlohmann::json;

// One non-comment line of an examples file. where names it as file name and line number for traces
// and test names; request still holds its expect object.
struct Example {
  std::string where;  // file:line
  json request;
};

// Reads every .jsonl file in VERTORA_EXAMPLES_DIR, one case per line; json::parse throws on a
// malformed line, which stops the suite's instantiation.
std::vector<Example> LoadExamples() {
  std::vector<Example> examples;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(VERTORA_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
  }
  // Directory iteration order is unspecified, so the files are sorted to keep the order and names
  // of the cases stable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    // The counter advances on every line, skipped ones included, so file:line points at the right
    // line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.empty() || line[0] == '#') continue;
      examples.push_back(
          {file.filename().string() + ":" + std::to_string(number), json::parse(line)});
    }
  }
  return examples;
}

// Splits at CRLF only. A lone \n stays inside a line, text with no CRLF is one element, and text
// ending in CRLF yields an empty last element.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Lets gtest print a case as its file:line rather than as raw bytes.
void PrintTo(const Example& example, std::ostream* out) {
  *out << example.where;
}

class ExampleTest : public testing::TestWithParam<Example> {};

TEST_P(ExampleTest, ShowsTheListedMessagesAndResults) {
  const Example& example = GetParam();
  SCOPED_TRACE(example.where);
  json request = example.request;
  // The expectation is taken out, so the batch run sees only the request.
  const json expect = request.value("expect", json::object());
  request.erase("expect");

  const json outcome = json::parse(RunBatchRequest(request).dump());

  if (expect.contains("messages")) {
    EXPECT_EQ(outcome["messages"], expect["messages"]);
  }
  const json results = expect.value("results", json::object());
  for (const auto& [id, text] : results.items()) {
    // ASSERT stops this case when the field is missing, before it is indexed.
    ASSERT_TRUE(outcome["results"].contains(id)) << "no result field " << id;
    EXPECT_EQ(outcome["results"][id], text) << "result field " << id;
  }
  if (expect.contains("report")) {
    EXPECT_EQ(outcome["report"], expect["report"]);
  }
  if (expect.contains("report_lines")) {
    ASSERT_TRUE(outcome["report"].is_string()) << "no report opened";
    const auto lines = Lines(outcome["report"].get<std::string>());
    for (const auto& wanted : expect["report_lines"]) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), wanted.get<std::string>()), lines.end())
          << "report lacks the line " << wanted;
    }
  }
  if (expect.contains("table_rows")) {
    ASSERT_TRUE(outcome.contains("table")) << "no schedule shown";
    const json& rows = outcome["table"]["rows"];
    const auto count = static_cast<long>(rows.size());
    for (const auto& [key, wanted] : expect["table_rows"].items()) {
      // Negative keys count from the end: "-1" with 5 rows is index 4.
      const long index = std::stol(key) < 0 ? count + std::stol(key) : std::stol(key);
      ASSERT_TRUE(index >= 0 && index < count) << "no row " << key << " of " << count;
      EXPECT_EQ(rows[static_cast<std::size_t>(index)], wanted) << "schedule row " << key;
    }
  }
}

// Test names may hold only letters, digits and underscores, so every other character becomes an
// underscore: "loans.jsonl:3" becomes "loans_jsonl_3".
INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(LoadExamples()),
                         [](const testing::TestParamInfo<Example>& info) {
                           std::string name = info.param.where;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vertora
