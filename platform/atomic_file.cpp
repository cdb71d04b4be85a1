/*
 * Writes the contents to a uniquely named temporary file beside the target, syncs it and renames
 * it over the target. A failure after the temporary exists unlinks it and leaves the target alone.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

bool ReplaceFileContents(const std::string& path, std::string_view contents, mode_t mode,
                         std::string* error) {
  std::string temporary = path + ".XXXXXX";
  const auto fail = [&](const char* step, int saved, bool created) {
    if (created) ::unlink(temporary.c_str());
    if (error) *error = std::string(step) + " " + path + ": " + std::strerror(saved);
    return false;
  };
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file for", errno, false);
  // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly, which the
  // umask does not alter.
  bool written = ::fchmod(fd, mode) == 0;
  std::size_t offset = 0;
  while (written && offset < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + offset, contents.size() - offset);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) offset += static_cast<std::size_t>(n);
  }
  written = written && ::fsync(fd) == 0;
  // close may overwrite errno, so the reason of an earlier failure is kept first.
  const int saved = errno;
  if (::close(fd) != 0 || !written) return fail("cannot write", written ? errno : saved, true);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace", errno, true);
  return true;
}

}  // namespace platform
