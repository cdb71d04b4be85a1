#pragma once
// Reads a text file line by line: a line ends at LF, and a CR just before the LF belongs to the
// line end (the original's text mode); a last line without a line end still counts. Lines may be
// of any length. The handler gets each line as a view that is valid during the call only.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class LogLineReader {
 public:
  LogLineReader() = default;
  ~LogLineReader();
  LogLineReader(const LogLineReader&) = delete;
  LogLineReader& operator=(const LogLineReader&) = delete;

  // False when the file cannot be opened for reading (missing, unreadable, a directory).
  bool Open(const std::string& path);
  // Calls handler(std::string_view line) for every line until the end of the file; a read error
  // ends the file there. Returns the number of lines.
  template <typename Handler>
  std::size_t ForEachLine(Handler&& handler);
  void Close();

 private:
  // Appends what the file gives next after the unread bytes; false at its end or on an error.
  bool Fill();

  int m_fd = -1;
  // [m_start, m_end) holds bytes not yet handed out; a line longer than the buffer grows it.
  std::vector<char> m_buffer;
  std::size_t m_start = 0;
  std::size_t m_end = 0;
};

template <typename Handler>
std::size_t LogLineReader::ForEachLine(Handler&& handler) {
  if (m_fd < 0) return 0;
  std::size_t lines = 0;
  std::size_t scanned = 0;  // bytes from m_start known to hold no LF
  do {
    const char* data = m_buffer.data();
    while (const void* found =
               std::memchr(data + m_start + scanned, '\n', m_end - m_start - scanned)) {
      const char* lineFeed = static_cast<const char*>(found);
      const char* lineEnd =
          lineFeed > data + m_start && lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
      handler(std::string_view(data + m_start, static_cast<std::size_t>(lineEnd - data) - m_start));
      ++lines;
      m_start = static_cast<std::size_t>(lineFeed - data) + 1;
      scanned = 0;
    }
    scanned = m_end - m_start;
  } while (Fill());
  if (m_end > m_start) {
    handler(std::string_view(m_buffer.data() + m_start, m_end - m_start));
    ++lines;
  }
  m_start = m_end = 0;
  return lines;
}
