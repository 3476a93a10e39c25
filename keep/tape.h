// The calculation tape: one entry per press of a form's section, as a
// JSON Lines file. Each line is a `vertora-calc --batch` request with what
// came out, so a tape replays:
//   {"time", "form", "fields": {name: text}, "press": [name],
//    "messages": [{"caption", "text"}], "results": {name: text}}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/headless_run.h"

namespace vertora {

using NamedTexts = std::vector<std::pair<std::string, std::string>>;  // UTF-8

struct TapeEntry {
  std::string time;  // local time, ISO 8601 with its UTC offset
  std::string form;  // class name
  NamedTexts fields;
  std::vector<std::string> press;
  NamedTexts messages;  // caption, text
  NamedTexts results;   // the pressed sections' result fields
  bool operator==(const TapeEntry&) const = default;
};

// The keys a tape line has besides those of its request.
bool IsTapeOnlyKey(std::string_view key);

// The entry of a press that ran `request` (every input of the form, one
// button) and gave `outcome`.
TapeEntry TapeEntryOf(const FormSpec& form, const HeadlessRequest& request,
                      const HeadlessOutcome& outcome, std::string time);

// The current local time as an entry keeps it: "2026-03-01T14:05:09+01:00".
std::string LocalTimeNow();

// No press writes an entry this long (every field of a form at its
// longest); a longer line is no entry, and reading it would hold up the
// tape window and --verify.
inline constexpr std::size_t kMaxTapeLineBytes = std::size_t{16} << 20;

// One line, ended by LF.
std::string TapeLine(const TapeEntry& entry);
// The entry on a line; nothing when the line is not one (not JSON, a key
// of the wrong type, no form, longer than kMaxTapeLineBytes).
std::optional<TapeEntry> ParseTapeLine(std::string_view line);

struct TapeContents {
  std::vector<TapeEntry> entries;
  // One message about what was skipped (a last line cut short, lines that
  // are no entries); empty when everything loaded.
  std::string problem;
};

// Every complete entry of a tape file's bytes, oldest first.
TapeContents ReadTape(std::string_view bytes);

}  // namespace vertora
