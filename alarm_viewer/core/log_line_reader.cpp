#include "alarm_viewer/core/log_line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;

std::string_view WithoutLineEnd(const char* begin, const char* lineFeed) {
  const char* end = lineFeed;
  if (end > begin && end[-1] == '\r') --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

LogLineReader::~LogLineReader() {
  Close();
}

bool LogLineReader::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void LogLineReader::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

std::size_t LogLineReader::ForEachLine(const std::function<void(std::string_view line)>& handler) {
  if (m_fd < 0) return 0;
  // [start, end) holds bytes not yet handed out; a line longer than the buffer grows it.
  std::vector<char> buffer(kReadBlock);
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t scanned = 0;  // bytes from start known to hold no LF
  std::size_t lines = 0;
  for (;;) {
    const char* data = buffer.data();
    while (const void* found = std::memchr(data + start + scanned, '\n', end - start - scanned)) {
      const char* lineFeed = static_cast<const char*>(found);
      handler(WithoutLineEnd(data + start, lineFeed));
      ++lines;
      start = static_cast<std::size_t>(lineFeed - data) + 1;
      scanned = 0;
    }
    scanned = end - start;
    if (start > 0) {
      std::memmove(buffer.data(), buffer.data() + start, end - start);
      end -= start;
      start = 0;
    }
    if (end == buffer.size()) buffer.resize(buffer.size() * 2);
    ssize_t got;
    do {
      got = ::read(m_fd, buffer.data() + end, buffer.size() - end);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) break;
    end += static_cast<std::size_t>(got);
  }
  if (end > start) {
    handler(std::string_view(buffer.data() + start, end - start));
    ++lines;
  }
  return lines;
}
