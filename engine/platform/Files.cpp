/*
 * Reads and replaces whole files through POSIX calls, and makes or checks folders. A write goes to
 * a temporary file, is flushed and closed, and only then renamed over the target, so a failure
 * before the rename leaves the old file as it was. Failures come back as false or an empty
 * optional, with no log line.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace Files {

namespace {

// write may take only part of the bytes, so the loop goes on from what is done. A signal's
// interruption is tried again; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string PerProcessTempSuffix() { return ".tmp." + std::to_string(::getpid()); }

bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, std::string_view tempSuffix) {
  std::filesystem::path temp = file;
  temp += std::string(tempSuffix);
  // A temporary file left by an earlier run is emptied and used again.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even after a failed write, and its own
  // error still counts.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable once the folder is flushed.
  int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> ReadAll(const std::filesystem::path& file, Links links) {
  // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the regular-file check below
  // then turns it away.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
  int fd = ::open(file.c_str(), flags);
  if (fd < 0) return std::nullopt;
  // The checks are made on what was opened, so nothing can be swapped in between.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  // Only a first guess at the size: the loop reads to the end even if the file grows meanwhile.
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  bool ok = true;
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

bool EnsureFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  // A folder that is already there counts as success, but IsFolder uses lstat, so a link to a
  // folder does not.
  return errno == EEXIST && IsFolder(folder);
}

bool IsFolder(const std::filesystem::path& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace Files
}  // namespace engine
