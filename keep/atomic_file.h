// Files written whole or not at all, without Qt: the tape's rotation and
// rewrites.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vertora {

// Writes `bytes` to a new file beside `path`, syncs it and renames it over
// `path`: afterwards the file is either wholly new or as it was. Returns
// why it failed, or an empty text.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read (`error` says why;
// a missing file reads as empty). Refuses files over `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                         std::size_t maxBytes);

}  // namespace vertora
