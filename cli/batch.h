// Batch mode: one request, as a JSON object, run against the memory host,
// and the JSON Lines loop of `vertora-calc --batch` around it.
//
// In:  {"form": "ROA_3_2", "fields": {"1017": "-15"}, "press": [1]}
// Out: {"form": "ROA_3_2", "messages": [{"caption": ..., "text": ...}],
//       "results": {"1020": "-5.00"}, "report": null}
// and, when the form showed a schedule, "table": {"columns": [...], "rows": [[...]]}.
// Fields and buttons may be named by id or by name. The keys a tape line
// adds ("time", "messages", "results") are read past.
#pragma once

#include <cstddef>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "forms/schedule.h"
#include "keep/form_request.h"

namespace vertora {

// A request that cannot run; the message says why, for the user.
using BatchError = RequestError;

// Throws BatchError for a request that cannot run. Keys keep the order shown above.
// `shown`, when given, receives the schedule the form showed, if any.
nlohmann::ordered_json RunBatchRequest(const nlohmann::json& request,
                                       std::optional<Schedule>* shown = nullptr);

// The "table" of a request's output: column names and the rows' texts.
nlohmann::ordered_json ScheduleJson(const Schedule& schedule);

// The one-line text of a JSON value; invalid UTF-8 in it becomes U+FFFD.
std::string JsonLine(const nlohmann::ordered_json& value);

// Reads up to the next LF (dropped) without ever holding more than
// `maxBytes`; the rest of a longer line is read past.
enum class LineRead { Line, Unended, TooLong, End };
LineRead ReadLine(std::streambuf& in, std::string& line, std::size_t maxBytes);

// Reads JSON Lines from `in` and writes one line per request to `out`,
// flushed at once: the outcome, or {"error": "..."} for a line that cannot
// run. Blank lines are skipped; lines longer than maxLineBytes are errors.
// Returns 0, or 1 when a line erred or `out` stopped taking output.
inline constexpr std::size_t kMaxBatchLineBytes = std::size_t{64} << 20;
int RunBatchLines(std::istream& in, std::ostream& out,
                  std::size_t maxLineBytes = kMaxBatchLineBytes);

}  // namespace vertora
