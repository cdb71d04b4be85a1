#include "platform/log_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

class SystemFiles final : public LogFiles {
 public:
  void CreateIfMissing(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
  }

  std::optional<std::int64_t> AppendableSize(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    // A size that cannot be read never rolls the file over.
    return known ? static_cast<std::int64_t>(info.st_size) : 0;
  }

  bool Append(const std::string& path, const char* bytes, std::size_t length) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t written = ::write(fd, bytes, length);
    ::close(fd);
    return written == static_cast<ssize_t>(length);
  }

  void Remove(const std::string& path) override { ::unlink(path.c_str()); }

  void Rename(const std::string& from, const std::string& to) override {
    std::rename(from.c_str(), to.c_str());
  }
};

}  // namespace

LogFiles& SystemLogFiles() {
  static SystemFiles files;
  return files;
}

}  // namespace platform
