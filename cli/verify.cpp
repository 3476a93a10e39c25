/*
 * Replays each JSON line of a tape through the batch runner and compares its recorded "results"
 * with what the form gives today. Each entry that differs, or fails to run, is printed under its
 * line number, time and form, followed by one line of counts. VerifyTapeFile opens a path only
 * when it is a regular file and hands the stream to VerifyTape. Failures of single entries become
 * differences rather than exceptions, so one bad line does not stop the replay.
 */
#include "cli/verify.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/batch.h"
#include "cli/usage_error.h"
#include "forms/field_keys.h"
#include "keep/form_request.h"
#include "keep/tape.h"

namespace vertora {
namespace {

using nlohmann::json;

// The result a recorded key names today: by name or by id.
const Result* ResultByKey(const FormSpec& form, const std::string& key) {
  // A name is tried first, then a numeric id across every section. For example, "1020" finds the
  // result with id 1020 when no result is named "1020".
  if (const Result* named = form.resultNamed(key)) return named;
  const auto id = IdOf(key);
  if (!id) return nullptr;
  for (const Section& section : form.sections) {
    for (const Result& result : section.results) {
      if (result.id == *id) return &result;
    }
  }
  return nullptr;
}

// "line 3 (2026-03-01T14:05:09+01:00, TVM)"
std::string Where(std::size_t number, const json& entry) {
  std::string where = "line " + std::to_string(number);
  std::string about;
  if (entry.is_object() && entry.contains("time") && entry["time"].is_string()) {
    about = entry["time"].get<std::string>();
  }
  if (entry.is_object() && entry.contains("form") && entry["form"].is_string()) {
    about += (about.empty() ? "" : ", ") + entry["form"].get<std::string>();
  }
  return about.empty() ? where : where + " (" + about + ")";
}

// The differences of one entry, one line each; empty when it agrees.
std::vector<std::string> Differences(const json& entry) {
  // The run comes first, so an entry that cannot run throws here and is reported as "cannot run
  // today".
  const nlohmann::ordered_json today = RunBatchRequest(entry);
  const FormSpec& form = *ParseFormRequest(entry).form;
  std::vector<std::string> differences;
  // An entry without "results" was run, but has nothing to compare, so it counts as agreeing.
  if (!entry.contains("results")) return differences;
  if (!entry["results"].is_object()) return {"\"results\" is not an object"};
  for (const auto& [key, recorded] : entry["results"].items()) {
    const Result* result = ResultByKey(form, key);
    if (result == nullptr) {
      differences.push_back(key + ": no such result today");
      continue;
    }
    // Today's results are keyed by id text; a result missing from today's run compares as an empty
    // string.
    const std::string now = today["results"].value(std::to_string(result->id), "");
    if (!recorded.is_string() || recorded.get<std::string>() != now) {
      const std::string was = recorded.is_string() ? recorded.get<std::string>() : recorded.dump();
      // A recorded value that is not a string always differs and is shown by its JSON text. dump()
      // quotes and escapes both texts.
      differences.push_back(std::string(result->name) + ": recorded " + json(was).dump() +
                            ", today " + json(now).dump());
    }
  }
  return differences;
}

}  // namespace

int VerifyTape(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err) {
  std::size_t number = 0;
  std::size_t checked = 0;
  std::size_t differing = 0;
  std::string line;
  for (LineRead read; (read = ReadLine(*in.rdbuf(), line, kMaxTapeLineBytes)) != LineRead::End;) {
    ++number;
    // Blank lines are skipped and not counted; a line that is too long is never skipped here.
    if (read != LineRead::TooLong && line.find_first_not_of(" \t\r") == std::string::npos) {
      continue;
    }
    json entry;
    // An unended last line that is not complete JSON is taken as an interrupted write, and reading
    // stops. An unended line that does parse is checked like any other.
    if (read == LineRead::Unended && !json::accept(line)) {
      err << "vertora-calc: " << name << ": line " << number
          << " is cut short (a write the program could not finish); skipped\n";
      break;
    }
    // Counted before the attempt, so entries that cannot run count both as replayed and as
    // differing.
    ++checked;
    std::vector<std::string> differences;
    try {
      if (read == LineRead::TooLong) {
        // Shifting right by 20 turns the byte cap into MiB.
        throw BatchError("longer than " + std::to_string(kMaxTapeLineBytes >> 20) +
                         " MiB, more than any entry holds");
      }
      entry = ParseRequestJson(line);
      if (!entry.is_object()) throw BatchError("not a JSON object");
      differences = Differences(entry);
    } catch (const std::exception& fault) {
      differences = {std::string("cannot run today: ") + fault.what()};
    }
    if (differences.empty()) continue;
    ++differing;
    // `entry` stays null when parsing failed, and Where then gives the line number alone.
    out << Where(number, entry) << ":\n";
    for (const std::string& difference : differences) out << "  " << difference << '\n';
  }
  out << checked << (checked == 1 ? " entry" : " entries") << " replayed, " << differing
      << (differing == 1 ? " differs" : " differ") << '\n';
  // Status 1 when any entry differed or could not run.
  return differing > 0 ? 1 : 0;
}

}  // namespace vertora

namespace vertora {

int VerifyTapeFile(const std::string& path, std::ostream& out, std::ostream& err) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // The open error goes into the message as strerror's text for errno.
  if (fd < 0) throw UsageError("cannot open " + path + ": " + std::strerror(errno));
  struct stat info {};
  // fstat is called on the open descriptor, not on the path, so the file checked is the file that
  // is read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw UsageError("cannot open " + path + ": not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);  // closes fd
  std::istream file(&buffer);
  return VerifyTape(file, path, out, err);
}

}  // namespace vertora
