#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

FileOpenOutcome Refused(FileRefusal refusal, const std::string& path, const std::string& why) {
  return FileOpenOutcome{refusal, path + ": " + why};
}

FileOpenOutcome RefusedForError(const std::string& path, int error) {
  if (error == ENOENT || error == ENOTDIR) return Refused(FileRefusal::kMissing, path, "missing");
  return Refused(FileRefusal::kUnreadable, path,
                 std::string("cannot be read (") + std::strerror(error) + ")");
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

class SystemRegularFile : public RegularFile {
 public:
  SystemRegularFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
  ~SystemRegularFile() override { ::close(m_fd); }
  SystemRegularFile(const SystemRegularFile&) = delete;
  SystemRegularFile& operator=(const SystemRegularFile&) = delete;

  std::uint64_t Size() const override { return m_size; }

  std::size_t ReadAt(char* into, std::uint64_t offset, std::size_t length) override {
    std::size_t filled = 0;
    while (filled < length) {
      const ssize_t got =
          ::pread(m_fd, into + filled, length - filled, static_cast<off_t>(offset + filled));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) m_failed.store(true);
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  }

  bool Failed() const override { return m_failed.load(); }

 private:
  int m_fd;
  std::uint64_t m_size;
  std::atomic<bool> m_failed{false};
};

class SystemFileSource : public RegularFileSource {
 public:
  std::unique_ptr<RegularFile> Open(const std::string& path, std::uint64_t sizeLimit,
                                    FileOpenOutcome& outcome) override {
    struct stat status {};
    const int fd = OpenRegularFileDescriptor(path, sizeLimit, outcome, status);
    if (fd < 0) return nullptr;
    return std::make_unique<SystemRegularFile>(fd, static_cast<std::uint64_t>(status.st_size));
  }
};

}  // namespace

int OpenRegularFileDescriptor(const std::string& path, std::uint64_t sizeLimit,
                              FileOpenOutcome& outcome, struct stat& status) {
  // Non-blocking, so that a FIFO without a writer cannot hold the open before its type is known.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all (ENXIO); say what stands there rather than the errno.
    if (error != ENOENT && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      outcome = Refused(FileRefusal::kNotRegular, path,
                        std::string("not a regular file (") + KindOf(status.st_mode) + ")");
    } else {
      outcome = RefusedForError(path, error);
    }
    outcome.systemError = error;
    return -1;
  }
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    outcome = RefusedForError(path, error);
    outcome.systemError = error;
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    outcome = Refused(FileRefusal::kNotRegular, path,
                      std::string("not a regular file (") + KindOf(status.st_mode) + ")");
    ::close(fd);
    return -1;
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > sizeLimit) {
    outcome = Refused(FileRefusal::kTooLarge, path,
                      "too large (" + std::to_string(size) + " bytes, at most " +
                          std::to_string(sizeLimit) + ")");
    ::close(fd);
    return -1;
  }
  // Reads of a regular file block as they always do; the flag only served the open.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  outcome = FileOpenOutcome{};
  return fd;
}

RegularFileSource& SystemFiles() {
  static SystemFileSource files;
  return files;
}

FileOpenOutcome ReadRegularFile(const std::string& path, std::uint64_t sizeLimit, std::string& text,
                                RegularFileSource& files) {
  text.clear();
  FileOpenOutcome outcome;
  const std::unique_ptr<RegularFile> file = files.Open(path, sizeLimit, outcome);
  if (!file) return outcome;
  // One byte past the limit tells a file that grew over it since it was opened.
  const std::uint64_t readLimit = sizeLimit == kNoFileSizeLimit ? sizeLimit : sizeLimit + 1;
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  text.reserve(static_cast<std::size_t>(file->Size()));
  while (text.size() < readLimit) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, readLimit - text.size()));
    const std::size_t before = text.size();
    text.resize(before + want);
    const std::size_t got = file->ReadAt(text.data() + before, before, want);
    text.resize(before + got);
    if (got < want) break;
  }
  if (file->Failed()) {
    text.clear();
    return Refused(FileRefusal::kUnreadable, path, "cannot be read (a read error)");
  }
  if (text.size() > sizeLimit) {
    text.clear();
    return Refused(FileRefusal::kTooLarge, path,
                   "too large (over " + std::to_string(sizeLimit) + " bytes)");
  }
  return outcome;
}

}  // namespace platform
