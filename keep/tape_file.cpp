/*
 * Keeps the tape on disk, taking the folder lock for every change. append writes one line in
 * O_APPEND mode and syncs it. It counts the file's lines incrementally: it remembers device, inode
 * and size from its last look, so for the same file only the bytes added since are scanned. When
 * the count passes kept_ plus a tenth, rotate keeps the newest kept_ lines live and adds the rest
 * to the rotated file, which is trimmed to kept_. rewrite and removeLines replace the file
 * atomically and drop the cached count, so the next append counts from the start.
 */
#include "keep/tape_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <span>
#include <string_view>

#include "keep/atomic_file.h"

namespace vertora {
namespace {

// errno must still hold the failure when this is called; append sets errno itself from an injected
// fault so that it can reuse this.
std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// The LFs in bytes [from, to) of the file.
std::size_t CountLines(int fd, std::size_t from, std::size_t to) {
  std::size_t lines = 0;
  char buffer[1 << 16];
  while (from < to) {
    const ssize_t got = ::pread(fd, buffer, std::min(sizeof buffer, to - from), off_t(from));
    // EINTR retries the read. An error or an early end stops the count, which returns the lines
    // seen so far.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    lines += std::size_t(std::count(buffer, buffer + got, '\n'));
    from += std::size_t(got);
  }
  return lines;
}

bool EndsInLineEnd(int fd, std::size_t size) {
  char last = '\n';
  // An empty file, or a failed one-byte read, counts as ending in LF, so no leading LF is added
  // then.
  return size == 0 || ::pread(fd, &last, 1, off_t(size - 1)) != 1 || last == '\n';
}

// The lines of a tape's bytes that are not blank, each with its LF.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    // The min makes a last line without LF end at the final byte: "a\nb" gives "a\n" and "b".
    const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1);
    const std::string_view line = bytes.substr(0, end + 1);
    if (line.find_first_not_of(" \t\r\n") != std::string_view::npos) lines.push_back(line);
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::string Joined(std::span<const std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) {
    bytes += line;
    // A last line without LF gets one here, so lines from two files cannot run together once
    // joined.
    if (!line.ends_with('\n')) bytes += '\n';
  }
  return bytes;
}

}  // namespace

TapeFile::TapeFile(std::filesystem::path path, std::size_t kept)
    : path_(std::move(path)), kept_(std::max<std::size_t>(kept, 1)) {}

std::filesystem::path TapeFile::rotatedPath() const {
  std::filesystem::path rotated = path_;
  // ".jsonl" becomes ".1.jsonl". A path with no extension just gains ".1".
  rotated.replace_extension(".1" + path_.extension().string());
  return rotated;
}

std::string TapeFile::append(const TapeEntry& entry) {
  std::string line = TapeLine(entry);
  // Checked before the lock is taken, so no line is written that ParseTapeLine would refuse as too
  // long.
  if (line.size() > kMaxTapeLineBytes) {
    return "the entry is larger than " + std::to_string(kMaxTapeLineBytes >> 20) +
           " MiB, more than any form needs";
  }
  // A bare file name has an empty parent, so the working folder is locked instead.
  const FolderLock lock(path_.parent_path().empty() ? "." : path_.parent_path());
  if (!lock.fault().empty()) return lock.fault();
  const int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return SystemError("cannot open the tape " + path_.string());
  struct stat before {};
  // A directory, FIFO or any other non-regular thing at the path is refused.
  if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
    ::close(fd);
    return path_.string() + " is not a regular file";
  }
  const std::size_t size = std::size_t(before.st_size);
  // The cached count is reused only for the same inode on the same device when the file has not
  // shrunk. After another copy's rotation or rewrite (a new inode) or a truncation (a smaller
  // size), every line is counted again.
  const bool sameFile = counted_ && counted_->device == before.st_dev &&
                        counted_->inode == before.st_ino && counted_->bytes <= size;
  std::size_t lines =
      sameFile ? counted_->lines + CountLines(fd, counted_->bytes, size) : CountLines(fd, 0, size);
  // A line cut short by a crash stays alone on its line.
  if (!EndsInLineEnd(fd, size)) line.insert(line.begin(), '\n');
  std::string fault;
  std::string_view rest = line;
  // A nonzero value from InjectedFileFault is taken as the errno of a failed write, and nothing is
  // written.
  if (const int injected = InjectedFileFault(FileStep::Append, path_)) {
    errno = injected;
    fault = SystemError("cannot add to the tape " + path_.string());
  }
  while (fault.empty() && !rest.empty()) {
    // write may write only part of the text, so the loop continues from what is left. A zero or
    // negative return other than EINTR ends the loop with a fault.
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fault = SystemError("cannot add to the tape " + path_.string());
    if (written > 0) rest.remove_prefix(std::size_t(written));
  }
  if (fault.empty() && ::fdatasync(fd) != 0) {
    fault = SystemError("cannot sync the tape " + path_.string());
  }
  if (fault.empty()) {
    // The count includes a leading LF added for a cut-short line, since that line now ends too.
    lines += std::size_t(std::count(line.begin(), line.end(), '\n'));
    counted_ = Counted{before.st_dev, before.st_ino, size + line.size(), lines};
  } else {
    // A part of an entry would spoil the next one: take it back.
    const bool takenBack = ::ftruncate(fd, before.st_size) == 0;
    // After a truncation the count still matches the old size. If the truncation failed, the cache
    // is dropped so the next append counts everything again.
    if (takenBack) counted_ = Counted{before.st_dev, before.st_ino, size, lines};
    if (!takenBack) counted_.reset();
  }
  ::close(fd);
  if (!fault.empty()) return fault;
  // Rotation waits until lines exceed kept_ by a tenth. With 100000 kept, it runs at 110001 lines
  // and moves the 10001 oldest. A failed try moves the next attempt to 120001 lines.
  if (lines > kept_ + kept_ / 10 && lines >= nextRotationAt_) {
    rotationFault_ = rotate();
    // Not again at every press: each try reads the whole tape.
    nextRotationAt_ = rotationFault_.empty() ? 0 : lines + std::max<std::size_t>(kept_ / 10, 1);
  }
  return {};
}

std::string TapeFile::rotate() {
  std::string fault;
  const auto bytes = ReadWholeFile(path_, &fault, kMaxTapeBytes);
  if (!bytes) return fault;
  const std::vector<std::string_view> lines = Lines(*bytes);
  // Blank lines are not counted here, so rotation does nothing when no more than kept_ non-blank
  // lines remain.
  if (lines.size() <= kept_) return {};
  const auto firstKept = lines.end() - std::ptrdiff_t(kept_);
  const auto older = ReadWholeFile(rotatedPath(), &fault, kMaxTapeBytes);
  if (!older) return fault;
  std::vector<std::string_view> rotated = Lines(*older);
  rotated.insert(rotated.end(), lines.begin(), firstKept);
  // The rotated file holds only the newest kept_ of its old lines plus the moved ones; anything
  // older is dropped.
  if (rotated.size() > kept_) rotated.erase(rotated.begin(), rotated.end() - std::ptrdiff_t(kept_));
  // Both files are written before either replaces its old one: a full disk
  // leaves both as they were, each entry in one of them. Renaming takes no
  // room; only a crash between the two renames can leave entries twice.
  PreparedFile rotatedFile;
  PreparedFile liveFile;
  fault = rotatedFile.prepare(rotatedPath(), Joined(rotated));
  if (fault.empty()) {
    fault =
        liveFile.prepare(path_, Joined(std::span<const std::string_view>(firstKept, lines.end())));
  }
  if (fault.empty()) fault = rotatedFile.commit();
  if (fault.empty()) fault = liveFile.commit();
  // Both files may have been replaced, so the cached count no longer applies and the next append
  // recounts.
  counted_.reset();
  return fault;
}

TapeContents TapeFile::load() const {
  std::string fault;
  const auto bytes = ReadWholeFile(path_, &fault, kMaxTapeBytes);
  // A read fault becomes `problem`, with no entries.
  if (!bytes) return {{}, fault};
  return ReadTape(*bytes);
}

std::string TapeFile::rewrite(const std::vector<TapeEntry>& entries) {
  std::string bytes;
  // The entries are turned into text before the lock is taken, so the lock is held only for the
  // write.
  for (const TapeEntry& entry : entries) bytes += TapeLine(entry);
  const FolderLock lock(path_.parent_path().empty() ? "." : path_.parent_path());
  if (!lock.fault().empty()) return lock.fault();
  counted_.reset();
  return WriteFileAtomically(path_, bytes);
}

std::string TapeFile::removeLines(std::string_view seen,
                                  const std::vector<std::pair<std::size_t, std::size_t>>& removed) {
  const FolderLock lock(path_.parent_path().empty() ? "." : path_.parent_path());
  if (!lock.fault().empty()) return lock.fault();
  std::string fault;
  const auto current = ReadWholeFile(path_, &fault, kMaxTapeBytes);
  if (!current) return fault;
  std::string kept;
  // While the file still begins with what the caller read, the offsets in `removed` are valid in
  // it.
  if (std::string_view(*current).starts_with(seen)) {
    // As read, with what was added since after it.
    std::vector<std::pair<std::size_t, std::size_t>> spans = removed;
    // Spans are cut in offset order. One that starts before the end of an earlier span, or runs
    // past `seen`, is ignored. For example, with seen "A\nB\nC\n" and span (2,1), the result keeps
    // "A\n", drops "B" and its LF, and then adds "C\n" and anything appended since.
    std::ranges::sort(spans);
    std::size_t from = 0;
    for (const auto& [offset, size] : spans) {
      if (offset < from || offset + size > seen.size()) continue;
      kept += seen.substr(from, offset - from);
      from = offset + size;
      // A span covers a line without its LF, so the LF that follows goes as well.
      if (from < seen.size() && seen[from] == '\n') ++from;
    }
    kept += current->substr(from);
  } else {
    // Another copy rotated or rewrote it meanwhile: each line removed goes once, by its text.
    std::multiset<std::string_view> gone;
    // The span texts have no LF, so each current line is compared with its LF stripped.
    for (const auto& [offset, size] : removed) gone.insert(seen.substr(offset, size));
    for (std::string_view line : Lines(*current)) {
      const auto found = gone.find(line.ends_with('\n') ? line.substr(0, line.size() - 1) : line);
      if (found != gone.end()) {
        gone.erase(found);
      } else {
        kept += line;
      }
    }
  }
  counted_.reset();
  return WriteFileAtomically(path_, kept);
}

}  // namespace vertora
