// The tape on disk: an append-only JSON Lines file that keeps the newest
// entries, older ones moved to one rotated file beside it. Every change
// holds the data folder's lock, so that two copies of the program append,
// rotate and delete without losing or doubling an entry.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keep/tape.h"

namespace vertora {

class TapeFile {
 public:
  static constexpr std::size_t kKeptEntries = 100000;
  // A tape past this is not ours to hold in memory.
  static constexpr std::size_t kMaxTapeBytes = std::size_t{2} << 30;

  explicit TapeFile(std::filesystem::path path, std::size_t kept = kKeptEntries);

  const std::filesystem::path& path() const { return path_; }
  // "tape.jsonl" → "tape.1.jsonl": where the oldest entries go.
  std::filesystem::path rotatedPath() const;

  // Adds the entry with one write in append mode and syncs it, so that a
  // crash loses at most the entry being written. A write cut short (a full
  // disk) is taken back. Returns why the entry was not added, or "".
  // When the file holds a tenth more than it keeps, the oldest move to the
  // rotated file; rotationFault() tells whether that failed.
  std::string append(const TapeEntry& entry);
  // Why the last rotation failed (every entry then stays where it was,
  // once), or "". A failed rotation is tried again a tenth later.
  const std::string& rotationFault() const { return rotationFault_; }

  // Every complete entry, oldest first; `problem` names what was skipped,
  // or why the file could not be read.
  TapeContents load() const;
  // Replaces the whole tape, atomically.
  std::string rewrite(const std::vector<TapeEntry>& entries);
  // Removes lines the caller read: `seen` is the file as it read it and
  // `removed` the (offset, size) of each line to go in it. What another
  // copy of the program added since stays; so does what it rotated away.
  std::string removeLines(std::string_view seen,
                          const std::vector<std::pair<std::size_t, std::size_t>>& removed);

 private:
  std::string rotate();

  // Lines counted in the file as it was after this object's last look:
  // another copy's appends are counted from there, not from the start.
  struct Counted {
    dev_t device = 0;
    ino_t inode = 0;
    std::size_t bytes = 0;
    std::size_t lines = 0;
  };

  std::filesystem::path path_;
  std::size_t kept_;
  std::optional<Counted> counted_;
  std::string rotationFault_;
  std::size_t nextRotationAt_ = 0;  // lines; past a failed rotation
};

}  // namespace vertora
