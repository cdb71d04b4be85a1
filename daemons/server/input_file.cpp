/*
 * Loads a whole regular file into a string and turns each failure into a short text for the
 * caller. The type is checked on the descriptor already open, so the file examined is the one that
 * is read.
 */
#include "daemons/server/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace daemons {
namespace {

bool Fail(const char* why, std::string& reason) {
  reason = why;
  return false;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& text, std::string& reason) {
  // Non-blocking, so that opening a FIFO with no writer does not wait before the type is known.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file < 0) return Fail(std::strerror(errno), reason);
  struct stat status {};
  if (::fstat(file, &status) != 0) {
    // close may overwrite errno, so the cause is saved before the descriptor is released.
    const int saved = errno;
    ::close(file);
    return Fail(std::strerror(saved), reason);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(file);
    return Fail(S_ISDIR(status.st_mode) ? "is a directory" : "is not a regular file", reason);
  }
  // A failure before this point leaves the caller's text as it was; a read error further on leaves
  // the part read so far in it.
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(file);
      return Fail(std::strerror(saved), reason);
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(file);
  return true;
}

}  // namespace daemons
