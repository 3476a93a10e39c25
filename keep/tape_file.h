// The tape on disk: an append-only JSON Lines file that keeps the newest
// entries, older ones moved to one rotated file beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "keep/tape.h"

namespace vertora {

class TapeFile {
 public:
  static constexpr std::size_t kKeptEntries = 100000;

  explicit TapeFile(std::filesystem::path path, std::size_t kept = kKeptEntries);

  const std::filesystem::path& path() const { return path_; }
  // "tape.jsonl" → "tape.1.jsonl": where the oldest entries go.
  std::filesystem::path rotatedPath() const;

  // Adds the entry with one write in append mode and syncs it, so that a
  // crash loses at most the entry being written. A write cut short (a full
  // disk) is taken back. When the file holds a tenth more than it keeps,
  // the oldest move to the rotated file. Returns why it failed, or "".
  std::string append(const TapeEntry& entry);
  // Every complete entry, oldest first; `problem` names what was skipped,
  // or why the file could not be read.
  TapeContents load() const;
  // Replaces the whole tape (after Delete or Clear), atomically.
  std::string rewrite(const std::vector<TapeEntry>& entries);

 private:
  std::string rotate();

  std::filesystem::path path_;
  std::size_t kept_;
  // Lines in the file, counted at the first append (not at start-up).
  std::optional<std::size_t> lines_;
};

}  // namespace vertora
