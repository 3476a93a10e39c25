#include "keep/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace vertora {
namespace {

std::string SystemError(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(std::size_t(written));
  }
  return true;
}

// The permissions of the file replaced, or those a new file gets.
mode_t ModeFor(const std::filesystem::path& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return SystemError("cannot create a file in " + path.parent_path().string());
  std::string fault;
  if (!WriteAll(fd, bytes)) {
    fault = SystemError("cannot write " + path.string());
  } else if (::fsync(fd) != 0) {
    fault = SystemError("cannot write " + path.string());
  }
  ::fchmod(fd, ModeFor(path));
  if (::close(fd) != 0 && fault.empty()) fault = SystemError("cannot write " + path.string());
  if (fault.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    fault = SystemError("cannot replace " + path.string());
  }
  if (!fault.empty()) {
    ::unlink(temporary.c_str());
    return fault;
  }
  // The rename itself survives a power loss once the folder is synced.
  if (const int folder = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                         std::size_t maxBytes) {
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return std::string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = SystemError("cannot open " + path.string());
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, std::size_t(in.gcount()));
    if (bytes.size() > maxBytes) {
      if (error != nullptr) {
        *error = path.string() + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
      }
      return std::nullopt;
    }
  }
  if (in.bad()) {
    if (error != nullptr) *error = SystemError("cannot read " + path.string());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace vertora
