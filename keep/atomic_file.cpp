/*
 * Writes files through a synced temporary that is renamed into place, and reads whole regular
 * files up to a size bound. It also serialises a folder's writers with an flock on "keep.lock",
 * clears leftover temporaries and renames unreadable files aside. PreparedFile::prepare makes and
 * syncs the temporary, and commit renames it and syncs the folder. WriteFileAtomically runs those
 * two steps in order. A process-wide hook set by tests is asked before the create and write steps,
 * and the errno it returns is reported like a real failure.
 */
#include "keep/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace vertora {
namespace {

// The caller must call this right after the failing call, before anything else can change errno.
std::string SystemError(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

FileFaultHook& FaultHook() {
  static FileFaultHook hook;
  return hook;
}

bool WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  if (const int injected = InjectedFileFault(FileStep::Write, path)) {
    errno = injected;
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A write interrupted by a signal is retried, and a short write continues from where it
    // stopped.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(std::size_t(written));
  }
  return true;
}

// The permissions of the file replaced, or those a new file gets.
mode_t ModeFor(const std::filesystem::path& path) {
  struct stat existing {};
  // The replaced file's permission bits are kept, including setuid, setgid and sticky (07777), but
  // not its file type.
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // The umask can only be read by setting it, so it is set and restored at once. For example,
  // umask 022 gives 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

void SyncFolder(const std::filesystem::path& path) {
  if (const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

// mkostemp's six letters and digits after "NAME.".
bool IsTemporaryOf(std::string_view file, std::string_view name) {
  // mkostemp fills the six X with six characters, so a match is NAME, a dot and six letters or
  // digits. For example "inputs.json.a1B2c3" matches "inputs.json".
  if (file.size() != name.size() + 7 || !file.starts_with(name) || file[name.size()] != '.') {
    return false;
  }
  for (char c : file.substr(name.size() + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

void SetFileFaultHookForTesting(FileFaultHook hook) {
  FaultHook() = std::move(hook);
}

int InjectedFileFault(FileStep step, const std::filesystem::path& path) {
  return FaultHook() ? FaultHook()(step, path) : 0;
}

std::string PreparedFile::prepare(const std::filesystem::path& path, std::string_view bytes) {
  discard();
  // mkostemp writes the chosen name into this buffer in place. The temporary sits beside the
  // target, so the rename stays on one file system.
  std::string temporary = path.string() + ".XXXXXX";
  if (const int injected = InjectedFileFault(FileStep::Create, path)) {
    errno = injected;
    return SystemError("cannot create a file in " + FolderOf(path).string());
  }
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return SystemError("cannot create a file in " + FolderOf(path).string());
  std::string fault;
  // The fsync before the rename makes the bytes durable before the name points at them.
  if (!WriteAll(fd, bytes, path) || ::fsync(fd) != 0)
    fault = SystemError("cannot write " + path.string());
  ::fchmod(fd, ModeFor(path));
  // A close error is reported only when nothing failed earlier, so the first cause is kept.
  if (::close(fd) != 0 && fault.empty()) fault = SystemError("cannot write " + path.string());
  if (!fault.empty()) {
    ::unlink(temporary.c_str());
    return fault;
  }
  // These are set only on success; an empty temporary_ means nothing is prepared.
  path_ = path;
  temporary_ = std::move(temporary);
  return {};
}

std::string PreparedFile::commit() {
  if (temporary_.empty()) return "nothing was prepared";
  // On POSIX, rename replaces the target in one step. If it fails, the temporary is removed.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const std::string fault = SystemError("cannot replace " + path_.string());
    discard();
    return fault;
  }
  // The temporary is cleared so that discard() and the destructor no longer unlink anything.
  temporary_.clear();
  // The rename itself survives a power loss once the folder is synced.
  SyncFolder(path_);
  return {};
}

void PreparedFile::discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  PreparedFile file;
  std::string fault = file.prepare(path, bytes);
  return fault.empty() ? file.commit() : fault;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                         std::size_t maxBytes, bool* cutAtMax) {
  const auto fail = [error](std::string why) -> std::optional<std::string> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A missing file reads as empty text, not as a failure.
    if (errno == ENOENT) return std::string();
    return fail(SystemError("cannot open " + path.string()));
  }
  struct stat info {};
  std::string fault;
  if (::fstat(fd, &info) != 0) {
    fault = SystemError("cannot read " + path.string());
  } else if (!S_ISREG(info.st_mode)) {
    fault = path.string() + " is not a regular file";
  } else if (std::uintmax_t(info.st_size) > maxBytes && cutAtMax == nullptr) {
    fault = path.string() + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
  }
  std::string bytes;
  if (fault.empty()) {
    // st_size is only a first guess. The loop reads until end of file, because the file may grow
    // or shrink while it is read.
    bytes.resize(std::min(std::size_t(info.st_size), maxBytes));
    std::size_t got = 0;
    for (;;) {
      if (got == bytes.size()) {
        if (bytes.size() > maxBytes) break;  // grew while read: caught below
        bytes.resize(got + (1 << 16));
        // With cutAtMax, the buffer stops at maxBytes + 1, so one extra byte read shows the file
        // is over the limit. For example, with maxBytes 10 and a 12-byte file, got reaches 11 and
        // *cutAtMax is set.
        if (cutAtMax != nullptr) bytes.resize(std::min(bytes.size(), maxBytes + 1));
      }
      const ssize_t read = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (read < 0 && errno == EINTR) continue;
      if (read < 0) {
        fault = SystemError("cannot read " + path.string());
        break;
      }
      if (read == 0) break;
      got += std::size_t(read);
    }
    bytes.resize(got);
    if (cutAtMax != nullptr) {
      *cutAtMax = bytes.size() > maxBytes;
      bytes.resize(std::min(bytes.size(), maxBytes));
    } else if (fault.empty() && bytes.size() > maxBytes) {
      // Without cutAtMax, a file that grew past the limit while being read is refused. maxBytes >>
      // 20 rounds the shown MiB down.
      fault = path.string() + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    }
  }
  ::close(fd);
  if (!fault.empty()) return fail(std::move(fault));
  return bytes;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "keep.lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  // In a folder without write access, an existing lock file can still be opened read-only, and
  // flock accepts a read-only descriptor.
  if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) return;  // a read-only folder: its writes fail and say so
  // A write holds the lock for milliseconds; a copy stopped while holding it
  // must not hang this one.
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(5);
  // The lock is tried without blocking every 5 ms until the deadline, so a stopped holder cannot
  // make this wait forever.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || steady_clock::now() > deadline) {
      fault_ = errno == EWOULDBLOCK
                   ? "another copy of the program kept " + folder.string() + " busy"
                   : SystemError("cannot lock " + file.string());
      ::close(fd_);
      fd_ = -1;
      return;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void RemoveLeftTemporaries(const std::filesystem::path& folder,
                           std::initializer_list<std::string_view> names) {
  // Holding the lock means no writer is between making and renaming its temporary, so only
  // leftovers match.
  const FolderLock lock(folder);  // a writer holds it while its file is temporary
  if (!lock.fault().empty()) return;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string file = entry.path().filename().string();
    for (std::string_view name : names) {
      if (IsTemporaryOf(file, name) && entry.is_regular_file(ignored)) {
        std::filesystem::remove(entry.path(), ignored);
      }
    }
  }
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                              std::string* error) {
  for (int number = 1; number <= 99; ++number) {
    std::filesystem::path aside = path;
    aside += number == 1 ? ".damaged" : ".damaged." + std::to_string(number);
    // RENAME_NOREPLACE fails with EEXIST rather than overwrite an earlier set-aside file. The loop
    // then tries ".damaged.2" through ".damaged.99"; any other error stops it.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      SyncFolder(path);
      return aside;
    }
    if (errno != EEXIST) break;
  }
  if (error != nullptr) *error = SystemError("cannot move " + path.string() + " aside");
  return std::nullopt;
}

}  // namespace vertora
