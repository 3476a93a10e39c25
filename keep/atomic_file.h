// Files written whole or not at all, without Qt: the tape's rotation and
// rewrites, the remembered inputs. Every writer of the data folder holds
// its lock, so that two copies of the program never undo each other.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vertora {

// A new file beside `path`, written and synced but not yet in its place:
// commit() renames it over `path`; otherwise it is removed. Renaming needs
// no room on the disk, so files prepared together are replaced together.
class PreparedFile {
 public:
  PreparedFile() = default;
  ~PreparedFile() { discard(); }
  PreparedFile(const PreparedFile&) = delete;
  PreparedFile& operator=(const PreparedFile&) = delete;

  // Returns why it failed (nothing is left behind), or "".
  std::string prepare(const std::filesystem::path& path, std::string_view bytes);
  std::string commit();
  void discard();

 private:
  std::filesystem::path path_;
  std::string temporary_;
};

// Writes `bytes` to a new file beside `path`, syncs it and renames it over
// `path`: afterwards the file is either wholly new or as it was. Returns
// why it failed, or an empty text.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read (`error` says why;
// a missing file reads as empty). Only a regular file is opened (a FIFO
// or a device would block or never end); one over `maxBytes` is refused,
// or, when `cutAtMax` is given, read up to `maxBytes` and *cutAtMax set.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                         std::size_t maxBytes, bool* cutAtMax = nullptr);

// An exclusive lock on the folder's "keep.lock", held while it lives.
// Waits a few seconds at most for another copy of the program; a folder
// where the lock file cannot be made (read-only) is not locked, and its
// writes then fail on their own.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Why the lock could not be had ("" when held or not needed).
  const std::string& fault() const { return fault_; }

 private:
  int fd_ = -1;
  std::string fault_;
};

// Removes the temporary files ("NAME.XXXXXX") that a copy of the program
// killed while writing one of `names` left in `folder`.
void RemoveLeftTemporaries(const std::filesystem::path& folder,
                           std::initializer_list<std::string_view> names);

// Moves a file that cannot be read aside, to "NAME.damaged" (or
// "NAME.damaged.2" and on, never over another): its path, or nothing.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                              std::string* error);

// Tests make writes fail as a full disk or a read-only folder would: the
// hook is asked before each step with the file's final path and returns an
// errno to fail with, or 0. An empty hook removes it.
enum class FileStep { Create, Write, Append };
using FileFaultHook = std::function<int(FileStep, const std::filesystem::path&)>;
void SetFileFaultHookForTesting(FileFaultHook hook);
// The hook's answer for a step, 0 without one; writers here ask it.
int InjectedFileFault(FileStep step, const std::filesystem::path& path);

}  // namespace vertora
