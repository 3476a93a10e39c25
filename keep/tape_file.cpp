#include "keep/tape_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

#include "keep/atomic_file.h"

namespace vertora {
namespace {

// A tape past this is not ours to hold in memory.
constexpr std::size_t kMaxTapeBytes = std::size_t{2} << 30;

std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

struct Tally {
  std::size_t lines = 0;
  bool endsInLineEnd = true;
};

Tally CountLines(int fd) {
  Tally tally;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    tally.lines += std::size_t(std::count(buffer, buffer + got, '\n'));
    tally.endsInLineEnd = buffer[got - 1] == '\n';
  }
  return tally;
}

// The lines of a tape's bytes that are not blank, each with its LF.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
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
    if (!line.ends_with('\n')) bytes += '\n';
  }
  return bytes;
}

}  // namespace

TapeFile::TapeFile(std::filesystem::path path, std::size_t kept)
    : path_(std::move(path)), kept_(std::max<std::size_t>(kept, 1)) {}

std::filesystem::path TapeFile::rotatedPath() const {
  std::filesystem::path rotated = path_;
  rotated.replace_extension(".1" + path_.extension().string());
  return rotated;
}

std::string TapeFile::append(const TapeEntry& entry) {
  std::string line = TapeLine(entry);
  const int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return SystemError("cannot open the tape " + path_.string());
  if (!lines_) {
    const Tally tally = CountLines(fd);
    lines_ = tally.lines;
    // A line cut short by a crash stays alone on its line.
    if (!tally.endsInLineEnd) line.insert(line.begin(), '\n');
  }
  struct stat before {};
  ::fstat(fd, &before);
  std::string fault;
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      fault = SystemError("cannot add to the tape " + path_.string());
      // A part of an entry would spoil the next one: take it back.
      if (::ftruncate(fd, before.st_size) != 0) lines_.reset();
      break;
    }
    rest.remove_prefix(std::size_t(written));
  }
  if (fault.empty() && ::fdatasync(fd) != 0) {
    fault = SystemError("cannot sync the tape " + path_.string());
  }
  ::close(fd);
  if (!fault.empty()) return fault;
  ++*lines_;
  return *lines_ > kept_ + kept_ / 10 ? rotate() : std::string();
}

std::string TapeFile::rotate() {
  std::string fault;
  const auto bytes = ReadWholeFile(path_, &fault, kMaxTapeBytes);
  if (!bytes) return fault;
  const std::vector<std::string_view> lines = Lines(*bytes);
  if (lines.size() <= kept_) {
    lines_ = lines.size();
    return {};
  }
  const auto firstKept = lines.end() - std::ptrdiff_t(kept_);
  const auto older = ReadWholeFile(rotatedPath(), &fault, kMaxTapeBytes);
  if (!older) return fault;
  std::vector<std::string_view> rotated = Lines(*older);
  rotated.insert(rotated.end(), lines.begin(), firstKept);
  if (rotated.size() > kept_) rotated.erase(rotated.begin(), rotated.end() - std::ptrdiff_t(kept_));
  // The rotated file first: a crash between the two leaves entries twice, never none.
  fault = WriteFileAtomically(rotatedPath(), Joined(rotated));
  if (fault.empty())
    fault = WriteFileAtomically(path_,
                                Joined(std::span<const std::string_view>(firstKept, lines.end())));
  if (fault.empty()) lines_ = kept_;
  return fault;
}

TapeContents TapeFile::load() const {
  std::string fault;
  const auto bytes = ReadWholeFile(path_, &fault, kMaxTapeBytes);
  if (!bytes) return {{}, fault};
  return ReadTape(*bytes);
}

std::string TapeFile::rewrite(const std::vector<TapeEntry>& entries) {
  std::string bytes;
  for (const TapeEntry& entry : entries) bytes += TapeLine(entry);
  std::string fault = WriteFileAtomically(path_, bytes);
  if (fault.empty()) lines_ = entries.size();
  return fault;
}

}  // namespace vertora
