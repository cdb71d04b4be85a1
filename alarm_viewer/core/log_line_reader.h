#pragma once
// Reads a text file in large blocks for a handler that takes whole lines from the front of what
// has been read (ScanAlarmLines does). What the handler leaves, the start of a line whose end has
// not been read yet, comes back at the front of the next block; a line longer than the buffer
// grows it, so lines may be of any length.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class LogLineReader {
 public:
  LogLineReader() = default;
  ~LogLineReader();
  LogLineReader(const LogLineReader&) = delete;
  LogLineReader& operator=(const LogLineReader&) = delete;

  // False when the file cannot be opened for reading (missing, unreadable, a directory).
  bool Open(const std::string& path);
  // Calls handler(std::string_view& unread, bool atEnd) after every block that is read, until the
  // end of the file; a read error ends the file there. The handler removes from the front of
  // unread what it has taken; with atEnd it must take everything. The bytes are valid during the
  // call only.
  template <typename Handler>
  void ForEachBlock(Handler&& handler);
  void Close();

 private:
  // Moves the unread bytes to the front and reads until the buffer is full; false when the file
  // ended (or failed) first.
  bool Fill();

  int m_fd = -1;
  // [m_start, m_end) of the buffer holds bytes read but not yet taken.
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_capacity = 0;
  std::size_t m_start = 0;
  std::size_t m_end = 0;
};

template <typename Handler>
void LogLineReader::ForEachBlock(Handler&& handler) {
  if (m_fd < 0) return;
  bool atEnd = false;
  while (!atEnd) {
    atEnd = !Fill();
    std::string_view unread(m_buffer.get() + m_start, m_end - m_start);
    handler(unread, atEnd);
    m_start = m_end - unread.size();
  }
  m_start = m_end = 0;
}
