#include "platform/followed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

std::optional<FollowedFile> FollowedFile::Open(const std::string& path, std::string* reason) {
  const auto fail = [&](std::string why) -> std::optional<FollowedFile> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return fail(errno == ENOENT ? "not found" : std::strerror(errno));
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const std::string why = std::strerror(errno);
    ::close(descriptor);
    return fail(why);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return fail(S_ISDIR(status.st_mode) ? "a directory, not a regular file" : "not a regular file");
  }
  return FollowedFile(descriptor,
                      FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                                   static_cast<std::uint64_t>(status.st_ino)},
                      static_cast<std::uint64_t>(status.st_size));
}

FollowedFile::FollowedFile(FollowedFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)),
      m_identity(other.m_identity),
      m_size(other.m_size) {}

FollowedFile& FollowedFile::operator=(FollowedFile&& other) noexcept {
  if (this != &other) {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = std::exchange(other.m_descriptor, -1);
    m_identity = other.m_identity;
    m_size = other.m_size;
  }
  return *this;
}

FollowedFile::~FollowedFile() {
  if (m_descriptor >= 0) ::close(m_descriptor);
}

std::size_t FollowedFile::ReadAt(char* into, std::uint64_t offset, std::size_t length) const {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got =
        ::pread(m_descriptor, into + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace platform
