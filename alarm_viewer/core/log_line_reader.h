#pragma once
// Reads a text file in large blocks for a handler that takes whole lines from the front of what
// has been read (ScanAlarmLines does). What the handler leaves, the start of a line whose end has
// not been read yet, comes back at the front of the next block; a line longer than the buffer
// grows it, so lines may be of any length. The bytes come from a file, or from a buffer that
// stands in for one block by block in the same way (for the fuzz target and measurements).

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
  // Reads `contents` as the file's bytes, `blockSize` bytes at a time at first (the file's block
  // by default); they must stay valid until Close.
  void OpenBuffer(std::string_view contents, std::size_t blockSize = kReadBlock);

  static constexpr std::size_t kReadBlock = std::size_t{1} << 20;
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

  // Reads up to `length` bytes of the source: 0 at its end, negative on an error.
  long ReadSource(char* out, std::size_t length);

  int m_fd = -1;
  bool m_fromBuffer = false;
  std::string_view m_source;
  // [m_start, m_end) of the buffer holds bytes read but not yet taken.
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_capacity = 0;
  std::size_t m_start = 0;
  std::size_t m_end = 0;
};

template <typename Handler>
void LogLineReader::ForEachBlock(Handler&& handler) {
  if (m_fd < 0 && !m_fromBuffer) return;
  bool atEnd = false;
  while (!atEnd) {
    atEnd = !Fill();
    std::string_view unread(m_buffer.get() + m_start, m_end - m_start);
    handler(unread, atEnd);
    m_start = m_end - unread.size();
  }
  m_start = m_end = 0;
}
