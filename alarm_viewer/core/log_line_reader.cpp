/*
 * Keeps a window of unread bytes in one buffer that is refilled from a file descriptor or from a
 * view. Open or OpenBuffer picks the source and must come before ForEachBlock, which alternates
 * Fill with the handler; whatever the handler leaves is what Fill carries to the front next time.
 * Both openers close the previous source first.
 */
#include "alarm_viewer/core/log_line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

LogLineReader::~LogLineReader() {
  Close();
}

bool LogLineReader::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  // Opening a directory read-only can succeed, so this check is what turns it away.
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_buffer = std::make_unique_for_overwrite<char[]>(kReadBlock);
  m_capacity = kReadBlock;
  m_start = m_end = 0;
  return true;
}

void LogLineReader::OpenBuffer(std::string_view contents, std::size_t blockSize) {
  Close();
  m_fromBuffer = true;
  m_source = contents;
  // Doubling 0 stays 0: Fill would then report a full buffer forever without reading a byte.
  m_capacity = blockSize == 0 ? 1 : blockSize;
  m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
  m_start = m_end = 0;
}

void LogLineReader::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_fromBuffer = false;
  m_source = {};
  m_buffer.reset();
  m_capacity = m_start = m_end = 0;
}

bool LogLineReader::Fill() {
  const std::size_t unread = m_end - m_start;
  if (unread == m_capacity) {
    // One line fills the whole buffer: make room for the rest of it.
    auto larger = std::make_unique_for_overwrite<char[]>(m_capacity * 2);
    std::memcpy(larger.get(), m_buffer.get() + m_start, unread);
    m_buffer = std::move(larger);
    m_capacity *= 2;
  } else if (m_start > 0) {
    // memmove, because the two ranges can overlap.
    std::memmove(m_buffer.get(), m_buffer.get() + m_start, unread);
  }
  m_start = 0;
  m_end = unread;
  // A full buffer each time keeps the blocks large, and a long line is looked at again only after
  // the buffer has doubled.
  while (m_end < m_capacity) {
    const long got = ReadSource(m_buffer.get() + m_end, m_capacity - m_end);
    if (got < 0 && errno == EINTR) continue;
    // Bytes read before the end stay in [m_start, m_end), so the handler still gets them in its
    // last call.
    if (got <= 0) return false;
    m_end += static_cast<std::size_t>(got);
  }
  return true;
}

long LogLineReader::ReadSource(char* out, std::size_t length) {
  if (!m_fromBuffer) return static_cast<long>(::read(m_fd, out, length));
  const std::size_t count = std::min(length, m_source.size());
  std::memcpy(out, m_source.data(), count);
  m_source.remove_prefix(count);
  return static_cast<long>(count);
}
