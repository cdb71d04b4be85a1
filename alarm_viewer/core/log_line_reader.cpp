#include "alarm_viewer/core/log_line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;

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
  m_buffer.resize(kReadBlock);
  m_start = m_end = 0;
  return true;
}

void LogLineReader::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  std::vector<char>().swap(m_buffer);
}

bool LogLineReader::Fill() {
  if (m_start > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
    m_end -= m_start;
    m_start = 0;
  }
  if (m_end == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
  ssize_t got;
  do {
    got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  m_end += static_cast<std::size_t>(got);
  return true;
}
