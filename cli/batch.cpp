/*
 * Runs batch requests. RunBatchLines reads input with ReadLine and skips blank lines. It hands
 * every other line to RunLine, which parses the JSON and calls RunBatchRequest. That function
 * rejects unknown keys, parses the form request, runs the form headlessly and builds an ordered
 * object of form, messages, results, report and, when a schedule was shown, table. A fault at any
 * step becomes an {"error": ...} line and exit status 1, while later lines still run. Output is
 * flushed after each line, and the loop stops at once when a write fails.
 */
#include "cli/batch.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "app/catalogue.h"
#include "cli/form_info.h"
#include "forms/headless_run.h"
#include "forms/utf.h"
#include "keep/form_request.h"
#include "keep/tape.h"

namespace vertora {
namespace {

using nlohmann::json;

// A typo such as "feilds" would otherwise run the form with empty fields.
// What a tape line adds to its request is read past, so a tape replays.
void CheckKeys(const json& request) {
  // Any key other than the three request keys and the tape-only ones throws, so a mistyped request
  // is rejected before any form runs.
  for (const auto& [key, value] : request.items()) {
    if (key != "form" && key != "fields" && key != "press" && !IsTapeOnlyKey(key)) {
      throw BatchError("unknown key \"" + key +
                       "\"; a request has \"form\", \"fields\", \"press\"");
    }
  }
}

bool IsBlank(const std::string& line) {
  // An empty line counts too, since it has no character at all. Allowing '\r' lets a CRLF line
  // holding nothing else count as blank.
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

nlohmann::ordered_json RunLine(const std::string& line) {
  return RunBatchRequest(ParseRequestJson(line));
}

}  // namespace

LineRead ReadLine(std::streambuf& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  bool readAny = false;
  // Reads byte by byte from the streambuf, so istream state flags play no part. The LF ends the
  // line and is not stored.
  for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
    readAny = true;
    if (c == '\n') return LineRead::Line;
    // A line of exactly maxBytes followed by LF is still a Line. One more byte drains the rest up
    // to LF or EOF, so the next call starts on the next line. With maxBytes 3, "abcd\nx" gives
    // TooLong, then "x" with Unended.
    if (line.size() == maxBytes) {
      while (c != '\n' && c != std::char_traits<char>::eof()) c = in.sbumpc();
      return LineRead::TooLong;
    }
    line.push_back(static_cast<char>(c));
  }
  // readAny tells a last line without LF (Unended, still run) from the end of input.
  return readAny ? LineRead::Unended : LineRead::End;
}

nlohmann::ordered_json RunBatchRequest(const json& request, std::optional<Schedule>* shown) {
  if (!request.is_object()) throw BatchError("a request must be a JSON object");
  CheckKeys(request);
  const FormRequest parsed = ParseFormRequest(request);
  const std::string className(parsed.form->className);
  const HeadlessOutcome outcome = RunHeadless(*parsed.form, parsed.run);

  using ordered = nlohmann::ordered_json;
  // Messages keep the outcome's order. Results are keyed by the id as a decimal string.
  ordered messages = ordered::array();
  for (const auto& message : outcome.messages) {
    messages.push_back(
        {{"caption", Utf16ToUtf8(message.caption)}, {"text", Utf16ToUtf8(message.text)}});
  }
  ordered results = ordered::object();
  for (const auto& [id, text] : outcome.results) results[std::to_string(id)] = Utf16ToUtf8(text);
  ordered out = ordered::object();
  out["form"] = className;
  out["messages"] = std::move(messages);
  out["results"] = std::move(results);
  // "report" is always present, as null when the form gave none, while "table" appears only with a
  // schedule.
  out["report"] = outcome.report ? ordered(Utf16ToUtf8(*outcome.report)) : ordered(nullptr);
  if (outcome.schedule) out["table"] = ScheduleJson(*outcome.schedule);
  // Written even when no schedule was shown, so the caller sees nullopt rather than a stale value.
  if (shown != nullptr) *shown = outcome.schedule;
  return out;
}

nlohmann::ordered_json ScheduleJson(const Schedule& schedule) {
  using ordered = nlohmann::ordered_json;
  ordered columns = ordered::array();
  for (const ScheduleColumn& column : schedule.columns) columns.push_back(column.name);
  return {{"columns", std::move(columns)}, {"rows", schedule.rows}};
}

std::string JsonLine(const nlohmann::ordered_json& value) {
  // An indent of -1 keeps the dump on one line. The replace handler substitutes U+FFFD for invalid
  // UTF-8 instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int RunBatchLines(std::istream& in, std::ostream& out, std::size_t maxLineBytes) {
  int status = 0;
  std::string line;
  for (;;) {
    const LineRead read = ReadLine(*in.rdbuf(), line, maxLineBytes);
    if (read == LineRead::End) break;
    // A too-long line is reported even when the part kept of it is blank.
    if (read != LineRead::TooLong && IsBlank(line)) continue;
    nlohmann::ordered_json outcome;
    try {
      if (read == LineRead::TooLong) {
        throw BatchError("a line longer than " + std::to_string(maxLineBytes) + " bytes");
      }
      outcome = RunLine(line);
    } catch (const std::exception& fault) {
      outcome = {{"error", fault.what()}};
      status = 1;
    }
    out << JsonLine(outcome) << '\n' << std::flush;
    // Stops once `out` fails, so no further requests run.
    if (!out) return 1;  // a closed pipe: nobody reads the rest
  }
  return status;
}

}  // namespace vertora
