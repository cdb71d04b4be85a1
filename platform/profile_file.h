#pragma once
// Profile files: Windows INI files of "[section]" and "key=value" lines, without escapes (a value
// is taken as it stands). Sections and keys compare without regard to case, as on the original
// platform. CR LF and LF are read; CR LF is written. Every change rewrites the file atomically
// (a temporary file in the same directory, then rename), keeping all other lines as they were.

#include <string>
#include <vector>

#include "platform/regular_file.h"

namespace platform {

// The value, or defaultValue when the file, the section or the key is missing; at most
// maxLength characters are kept. A file that is not a regular file, or is over
// kProfileFileSizeLimit, is never read and gives the default too; *outcome (when given) says
// whether the file was read and why not, for the caller's log.
std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue,
                              std::size_t maxLength = 4096, FileOpenOutcome* outcome = nullptr);
// Sets one key in place (appending the key or the section when missing), creating the file and
// its directory when needed. False when the file cannot be written, or when it exists but is
// refused for reading (it is then left as it is).
bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);
// Removes a whole section. True when the file is as asked afterwards (also when it had none);
// false, leaving it alone, for a file refused for reading.
bool DeleteProfileSection(const std::string& path, const std::string& section);
// The section names in file order.
std::vector<std::string> ProfileSections(const std::string& path);

// Serialises read-modify-write cycles on `path` between processes (flock on a lock file beside
// it). The lock is released when the object goes.
class ProfileFileLock {
 public:
  explicit ProfileFileLock(const std::string& path);
  ~ProfileFileLock();
  ProfileFileLock(const ProfileFileLock&) = delete;
  ProfileFileLock& operator=(const ProfileFileLock&) = delete;
  bool Locked() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace platform
