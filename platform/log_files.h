#pragma once
// The file operations of a log that holds nothing open between lines: each line is appended to a
// file that must already exist, and a file past its limit is renamed away and started afresh.
// The diagnostic log takes SystemLogFiles; a test that needs a failing or recording file system
// passes its own. Paths are used as they stand; failures are reported, never thrown.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class LogFiles {
 public:
  virtual ~LogFiles() = default;
  // Creates the file empty when it is missing; leaves an existing one as it is.
  virtual void CreateIfMissing(const std::string& path) = 0;
  // The size of an existing file that this process may append to; nullopt for any other.
  virtual std::optional<std::int64_t> AppendableSize(const std::string& path) = 0;
  // Appends the bytes to an existing file (never creates one); false when it cannot.
  virtual bool Append(const std::string& path, const char* bytes, std::size_t length) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Replaces `to` with `from`, when `from` exists.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
};

// The real files; lives as long as the program.
LogFiles& SystemLogFiles();

}  // namespace platform
