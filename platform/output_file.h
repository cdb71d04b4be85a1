#pragma once
// A file written from start to end or added to at its end (the viewer's export, the sample
// logs), through a buffer of its own. The file is created when missing (mode 0666 less the
// umask) and is never inherited by a started program. A write error is kept: every later write
// does nothing, and Close reports it. The destructor closes a file still open, without a report.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class OutputFile {
 public:
  enum class Mode {
    kAppend,   // earlier contents stay, writes go at the end
    kReplace,  // earlier contents are dropped
  };

  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when the file cannot be opened for writing.
  bool Open(const std::string& path, Mode mode);
  // False once anything written so far could not be written.
  bool Write(std::string_view bytes);
  // Writes out what is buffered and closes the file: its whole length then, or nullopt when it was
  // not open or anything could not be written.
  std::optional<std::uint64_t> Close();

 private:
  bool Flush();

  int m_descriptor = -1;
  bool m_failed = false;
  std::string m_buffer;
};

}  // namespace platform
