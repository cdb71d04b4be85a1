#include "platform/locator_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// lstat of "dir/" would follow a symbolic link named dir.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ModeText(mode_t mode) {
  char text[8];
  // The mask drops the file type: 040755 becomes "0755".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

bool Refuse(std::string& reason, std::string why) {
  reason = std::move(why);
  return false;
}

}  // namespace

bool CheckLocatorDirectory(const std::string& directory, std::string& reason) {
  // An empty name means the current directory.
  const std::string path = WithoutTrailingSlashes(directory.empty() ? "." : directory);
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return Refuse(reason, std::strerror(errno));
  if (S_ISLNK(status.st_mode)) return Refuse(reason, "is a symbolic link");
  if (!S_ISDIR(status.st_mode)) return Refuse(reason, "is not a directory");
  if (status.st_uid != ::geteuid()) {
    return Refuse(reason, "is owned by user " + std::to_string(status.st_uid));
  }
  // A single group or other bit is enough to refuse: 0750 leaves 050, 0700 leaves 0.
  if ((status.st_mode & 077) != 0) {
    return Refuse(reason, "is open to other users (mode " + ModeText(status.st_mode) + ")");
  }
  return true;
}

bool MakeLocatorDirectory(const std::string& directory, std::string& reason) {
  const std::string path = WithoutTrailingSlashes(directory);
  // An existing directory is left as it is: the check refuses one that is not private.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return Refuse(reason, std::strerror(errno));
  }
  return CheckLocatorDirectory(path, reason);
}

int OpenLocatorFile(const std::string& path, std::string& reason) {
  // Cleared first, because a file that does not exist must leave the reason empty.
  reason.clear();
  const std::size_t slash = path.rfind('/');
  // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (!CheckLocatorDirectory(directory, reason)) {
    reason = "its directory " + directory + " " + reason;
    return -1;
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; O_NOFOLLOW makes a link in
  // the last component fail with ELOOP.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (file < 0) {
    if (errno == ELOOP) {
      reason = "is a symbolic link";
    } else if (errno != ENOENT) {
      reason = std::strerror(errno);
    }
    return -1;
  }
  struct stat status {};
  // Asking the descriptor, not the path, describes the very file the caller will read, even if the
  // name is replaced meanwhile.
  if (::fstat(file, &status) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    reason = "is not a regular file";
  } else if (status.st_uid != ::geteuid()) {
    reason = "is owned by user " + std::to_string(status.st_uid);
  } else if ((status.st_mode & 022) != 0) {
    reason = "is writable by other users (mode " + ModeText(status.st_mode) + ")";
  } else {
    // The caller now owns the descriptor and must close it; the refusing branches fall through to
    // the close below.
    return file;
  }
  ::close(file);
  return -1;
}

std::FILE* OpenLocatorFileStream(const std::string& path, std::string& reason) {
  const int file = OpenLocatorFile(path, reason);
  if (file < 0) return nullptr;
  std::FILE* stream = ::fdopen(file, "r");
  if (stream == nullptr) ::close(file);
  return stream;
}

}  // namespace platform
