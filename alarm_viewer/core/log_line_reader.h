#pragma once
// Reads a text file line by line: a line ends at LF, and a CR just before the LF belongs to the
// line end (the original's text mode); a last line without a line end still counts. Lines may be
// of any length. The handler gets each line as a view that is valid during the call only.

#include <functional>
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
  // Calls handler for every line until the end of the file; a read error ends the file there.
  // Returns the number of lines.
  std::size_t ForEachLine(const std::function<void(std::string_view line)>& handler);
  void Close();

 private:
  int m_fd = -1;
};
