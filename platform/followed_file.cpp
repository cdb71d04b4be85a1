#include "platform/followed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/regular_file.h"

namespace platform {

std::optional<FollowedFile> FollowedFile::Open(const std::string& path, std::string* reason) {
  const auto fail = [&](std::string why) -> std::optional<FollowedFile> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  // The one safe opening of the platform: never blocks, only a regular file.
  FileOpenOutcome opened;
  struct stat status {};
  const int descriptor = OpenRegularFileDescriptor(path, kNoFileSizeLimit, opened, status);
  if (descriptor < 0) {
    switch (opened.refusal) {
      case FileRefusal::kMissing:
        return fail("not found");
      case FileRefusal::kNotRegular:
        return fail(S_ISDIR(status.st_mode) ? "a directory, not a regular file"
                                            : "not a regular file");
      default:
        return fail(opened.systemError != 0 ? std::strerror(opened.systemError) : opened.reason);
    }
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
