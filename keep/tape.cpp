/*
 * Converts between a press's run and one JSON Lines tape entry. TapeEntryOf gathers the fields by
 * name, the pressed sections, the results shown for them, and the messages. TapeLine writes the
 * entry on one line with its keys in a fixed order. ParseTapeLine reads such a line back,
 * requiring only "form". ReadTape splits a file's bytes into lines and sums up cut-short and
 * unreadable lines in one message.
 */
#include "keep/tape.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <nlohmann/json.hpp>

#include "forms/utf.h"

namespace vertora {
namespace {

using ordered = nlohmann::ordered_json;

// Pairs are written in vector order, since ordered_json keeps insertion order. A repeated name
// overwrites its earlier value in its first place.
ordered ObjectOf(const NamedTexts& texts) {
  ordered object = ordered::object();
  for (const auto& [name, text] : texts) object[name] = text;
  return object;
}

// An object of texts; false when it is another thing.
bool ReadTexts(const ordered& object, NamedTexts& texts) {
  // One non-string value rejects the whole object, though pairs already appended stay in `texts`;
  // callers then drop the entry.
  if (!object.is_object()) return false;
  for (const auto& [name, text] : object.items()) {
    if (!text.is_string()) return false;
    texts.emplace_back(name, text.get<std::string>());
  }
  return true;
}

}  // namespace

// These are the three keys TapeLine writes beyond a request's "form", "fields" and "press".
bool IsTapeOnlyKey(std::string_view key) {
  return key == "time" || key == "messages" || key == "results";
}

TapeEntry TapeEntryOf(const FormSpec& form, const HeadlessRequest& request,
                      const HeadlessOutcome& outcome, std::string time) {
  TapeEntry entry;
  entry.time = std::move(time);
  entry.form = form.className;
  // Fields keep the request's order, each named by form.nameOf and converted to UTF-8.
  for (const auto& [id, text] : request.fields) {
    entry.fields.emplace_back(std::string(form.nameOf(id)), Utf16ToUtf8(text));
  }
  for (int button : request.presses) {
    const Section* section = form.section(button);
    // A press that names no section of the form is skipped, and neither its name nor its results
    // are recorded.
    if (section == nullptr) continue;
    entry.press.emplace_back(section->name);
    for (const Result& result : section->results) {
      // A result goes in only when the outcome shows a text for its id, and only once per name.
      // Two pressed sections sharing a result name keep the first text.
      const auto shown = std::ranges::find_if(
          outcome.results, [&result](const auto& idText) { return idText.first == result.id; });
      if (shown == outcome.results.end()) continue;
      const bool listed = std::ranges::any_of(
          entry.results, [&result](const auto& named) { return named.first == result.name; });
      if (!listed) entry.results.emplace_back(std::string(result.name), Utf16ToUtf8(shown->second));
    }
  }
  for (const ShownMessage& message : outcome.messages) {
    entry.messages.emplace_back(Utf16ToUtf8(message.caption), Utf16ToUtf8(message.text));
  }
  return entry;
}

std::string LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 40> text{};
  // strftime returns 0 when the text does not fit, which leaves the time empty and inserts no
  // colon. The %z part gives an offset such as "+0100".
  const std::size_t size = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string time(text.data(), size);
  // "+0100" → "+01:00", as ISO 8601 writes offsets beside a time with colons.
  if (time.size() >= 5) time.insert(time.size() - 2, ":");
  return time;
}

std::string TapeLine(const TapeEntry& entry) {
  ordered messages = ordered::array();
  for (const auto& [caption, text] : entry.messages) {
    messages.push_back({{"caption", caption}, {"text", text}});
  }
  // Every line has the keys in this order, and empty lists are still written as [] or {}.
  const ordered line = {{"time", entry.time},
                        {"form", entry.form},
                        {"fields", ObjectOf(entry.fields)},
                        {"press", entry.press},
                        {"messages", std::move(messages)},
                        {"results", ObjectOf(entry.results)}};
  // dump(-1) puts no newline inside the text, so each entry stays on one line. The replace handler
  // writes invalid UTF-8 as U+FFFD instead of throwing.
  return line.dump(-1, ' ', false, ordered::error_handler_t::replace) + '\n';
}

std::optional<TapeEntry> ParseTapeLine(std::string_view line) {
  // The length is checked before parsing, so an oversized line is never parsed.
  if (line.size() > kMaxTapeLineBytes) return std::nullopt;
  // In file order: a form's fields as the form lists them.
  const ordered value = ordered::parse(line, nullptr, false);
  // Parsing without exceptions gives a discarded value for malformed text, which is not an object.
  // Only "form" is required; any other key may be absent and leaves its member empty.
  if (!value.is_object() || !value.contains("form") || !value["form"].is_string()) {
    return std::nullopt;
  }
  TapeEntry entry;
  entry.form = value["form"].get<std::string>();
  if (value.contains("time")) {
    if (!value["time"].is_string()) return std::nullopt;
    entry.time = value["time"].get<std::string>();
  }
  if (value.contains("fields") && !ReadTexts(value["fields"], entry.fields)) return std::nullopt;
  if (value.contains("results") && !ReadTexts(value["results"], entry.results)) {
    return std::nullopt;
  }
  if (value.contains("press")) {
    if (!value["press"].is_array()) return std::nullopt;
    for (const ordered& button : value["press"]) {
      if (button.is_string()) {
        entry.press.push_back(button.get<std::string>());
      } else if (button.is_number_integer()) {
        entry.press.push_back(button.dump());
      } else {
        return std::nullopt;
      }
    }
  }
  if (value.contains("messages")) {
    if (!value["messages"].is_array()) return std::nullopt;
    for (const ordered& message : value["messages"]) {
      // value() with a null default makes a missing caption or text count as not a string.
      if (!message.is_object() || !message.value("caption", ordered()).is_string() ||
          !message.value("text", ordered()).is_string()) {
        return std::nullopt;
      }
      entry.messages.emplace_back(message["caption"].get<std::string>(),
                                  message["text"].get<std::string>());
    }
  }
  return entry;
}

TapeContents ReadTape(std::string_view bytes) {
  TapeContents contents;
  std::size_t skipped = 0;
  bool cutShort = false;
  while (!bytes.empty()) {
    // For a last line without LF, end is npos, and substr takes the rest of the bytes.
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    const bool ended = end != std::string_view::npos;
    bytes.remove_prefix(ended ? end + 1 : bytes.size());
    // Lines holding only spaces, tabs or CR are skipped without being counted.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (auto entry = ParseTapeLine(line)) {
      contents.entries.push_back(std::move(*entry));
    } else if (!ended) {
      cutShort = true;  // the write that a crash or power loss interrupted
    } else {
      ++skipped;
    }
  }
  if (cutShort) contents.problem = "The last entry of the tape was cut short and is left out.";
  // For example, a cut-short tail plus two bad lines give the cut-short sentence followed by "2
  // lines are no tape entries and are left out."
  if (skipped > 0) {
    if (!contents.problem.empty()) contents.problem += ' ';
    contents.problem +=
        std::to_string(skipped) + (skipped == 1 ? " line is no tape entry and is left out."
                                                : " lines are no tape entries and are left out.");
  }
  return contents;
}

}  // namespace vertora
