#pragma once
// A file that grows while it is read (a log being written): opened afresh for every look, without
// blocking and only when it is a regular file, so that a FIFO or a device at its path can never
// stall or flood the reader. Its identity (device and inode) tells a replaced file from one that
// grew.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class FollowedFile {
 public:
  // Opens path for reading; nullopt, with the reason in *reason, when it is missing, not a
  // regular file, or cannot be opened.
  static std::optional<FollowedFile> Open(const std::string& path, std::string* reason = nullptr);

  FollowedFile(FollowedFile&& other) noexcept;
  FollowedFile& operator=(FollowedFile&& other) noexcept;
  FollowedFile(const FollowedFile&) = delete;
  FollowedFile& operator=(const FollowedFile&) = delete;
  ~FollowedFile();

  FileIdentity Identity() const { return m_identity; }
  // The size when it was opened.
  std::uint64_t Size() const { return m_size; }
  // Up to length bytes at offset (fewer only at the file's end); 0 on an error.
  std::size_t ReadAt(char* into, std::uint64_t offset, std::size_t length) const;

 private:
  FollowedFile(int descriptor, FileIdentity identity, std::uint64_t size)
      : m_descriptor(descriptor), m_identity(identity), m_size(size) {}

  int m_descriptor = -1;
  FileIdentity m_identity;
  std::uint64_t m_size = 0;
};

}  // namespace platform
