#pragma once
// Whole files, read and written in one piece.
//
// The game's own files live in its data folder, where a planted symbolic link must not send a
// read or a write somewhere else: by default a file's own name is never followed when it is a
// link. Files the player names on the command line may be links (Links::Follow).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
namespace Files {

enum class Links { Refuse, Follow };

// Writes a whole file so that a reader sees the old content or the new, never a part: a
// temporary file beside it (the file's name followed by `tempSuffix`), flushed to disk, then
// renamed over it. The temporary name is never followed when it is a link, and a link at the
// file's own name is replaced, not written through. A file that two programs may write at once
// takes a suffix of its own per process (PerProcessTempSuffix).
bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, std::string_view tempSuffix = ".tmp");
std::string PerProcessTempSuffix();  // ".tmp." and the process id

// The whole content of a regular file; nothing when it is missing, not a regular file, a link
// (unless `links` is Follow) or cannot be read to its end.
std::optional<std::string> ReadAll(const std::filesystem::path& file, Links links = Links::Refuse);

// A folder of the game's inside its data folder: made private (0700) when missing, an existing
// one kept as it is. False when the name is a link or anything but a folder, or it cannot be
// made.
bool EnsureFolder(const std::filesystem::path& folder);

// The name is a folder itself, not a link to one.
bool IsFolder(const std::filesystem::path& folder);

}  // namespace Files
}  // namespace engine
