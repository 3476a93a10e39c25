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
  for (const auto& [key, value] : request.items()) {
    if (key != "form" && key != "fields" && key != "press" && !IsTapeOnlyKey(key)) {
      throw BatchError("unknown key \"" + key +
                       "\"; a request has \"form\", \"fields\", \"press\"");
    }
  }
}

enum class LineRead { Line, TooLong, End };

// Reads up to the next LF (dropped) without ever holding more than `maxBytes`.
LineRead ReadLine(std::streambuf& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  bool readAny = false;
  for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
    readAny = true;
    if (c == '\n') return LineRead::Line;
    if (line.size() == maxBytes) {
      while (c != '\n' && c != std::char_traits<char>::eof()) c = in.sbumpc();
      return LineRead::TooLong;
    }
    line.push_back(static_cast<char>(c));
  }
  return readAny ? LineRead::Line : LineRead::End;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the user needs the rest.
std::string WithoutExceptionTag(const std::string& what) {
  const auto tagEnd = what.find("] ");
  return what.starts_with("[json.exception.") && tagEnd != std::string::npos
             ? what.substr(tagEnd + 2)
             : what;
}

// The first key a request gives twice, among its own keys and those of its
// "fields": the parser keeps only the last of them, which would silently
// drop what the caller meant.
class DuplicateKeys {
 public:
  // The parser's callback: it reports an object's start at the depth of the
  // value it is, and a key at the depth of the object that holds it.
  bool operator()(int depth, json::parse_event_t event, const json& parsed) {
    if (event == json::parse_event_t::object_start && depth == 1) {
      inFields_ = requestKey_ == "fields";
      fieldKeys_.clear();
    } else if (event == json::parse_event_t::key && depth == 1) {
      requestKey_ = parsed.get<std::string>();
      Note(requestKeys_, requestKey_, "");
    } else if (event == json::parse_event_t::key && depth == 2 && inFields_) {
      Note(fieldKeys_, parsed.get<std::string>(), "field ");
    }
    return true;
  }

  const std::optional<std::string>& found() const { return found_; }

 private:
  void Note(std::set<std::string>& keys, const std::string& key, std::string_view what) {
    if (!found_ && !keys.insert(key).second) {
      found_ = std::string(what) + "\"" + key + "\" is given twice; give it once";
    }
  }

  std::string requestKey_;
  std::set<std::string> requestKeys_;
  std::set<std::string> fieldKeys_;
  bool inFields_ = false;
  std::optional<std::string> found_;
};

nlohmann::ordered_json RunLine(const std::string& line) {
  json request;
  DuplicateKeys duplicates;
  try {
    request = json::parse(line, std::ref(duplicates));
  } catch (const json::parse_error& fault) {
    throw BatchError("not JSON: " + WithoutExceptionTag(fault.what()));
  }
  if (duplicates.found()) throw BatchError(*duplicates.found());
  return RunBatchRequest(request);
}

}  // namespace

nlohmann::ordered_json RunBatchRequest(const json& request, std::optional<Schedule>* shown) {
  if (!request.is_object()) throw BatchError("a request must be a JSON object");
  CheckKeys(request);
  const FormRequest parsed = ParseFormRequest(request);
  const std::string className(parsed.form->className);
  const HeadlessOutcome outcome = RunHeadless(*parsed.form, parsed.run);

  using ordered = nlohmann::ordered_json;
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
  out["report"] = outcome.report ? ordered(Utf16ToUtf8(*outcome.report)) : ordered(nullptr);
  if (outcome.schedule) out["table"] = ScheduleJson(*outcome.schedule);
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
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int RunBatchLines(std::istream& in, std::ostream& out, std::size_t maxLineBytes) {
  int status = 0;
  std::string line;
  for (;;) {
    const LineRead read = ReadLine(*in.rdbuf(), line, maxLineBytes);
    if (read == LineRead::End) break;
    if (read == LineRead::Line && IsBlank(line)) continue;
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
    if (!out) return 1;  // a closed pipe: nobody reads the rest
  }
  return status;
}

}  // namespace vertora
