#pragma once
// Whole files, read and written in one piece.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
namespace Files {

// Writes a whole file so that a reader sees the old content or the new, never a part: a
// temporary file beside it, flushed to disk, then renamed over it.
bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole content of a regular file; nothing when it is missing, not a regular file or cannot
// be read to its end.
std::optional<std::string> ReadAll(const std::filesystem::path& file);

}  // namespace Files
}  // namespace engine
