#pragma once
// The export file read back for printing, one line at a time in file order. A line ends at LF; a
// CR right before it belongs to the line end (the export writes CR LF), and a last line without a
// line end still counts. Bytes are passed on as they are: no tab is expanded, nothing is cut.
//
// The file is opened by Open and closed by Close or at destruction; only a regular file is read
// (the export is one), and a read error ends the file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/regular_file.h"

class ExportLineFile {
 public:
  ExportLineFile() = default;
  ~ExportLineFile();
  ExportLineFile(const ExportLineFile&) = delete;
  ExportLineFile& operator=(const ExportLineFile&) = delete;

  // False when the file cannot be opened for reading.
  bool Open(const std::string& path, platform::RegularFileSource& files = platform::SystemFiles());
  // The next line without its line end; false at the end of the file.
  bool Next(std::string& line);
  // Passes over `count` lines; false when the file ended first.
  bool Skip(std::int64_t count);
  void Close();

 private:
  // The next line's bytes with its LF (none on a last line without one) in m_line; false at
  // the end of the file.
  bool ReadLine();
  // Reads the next block into m_block; false at the end of the file or on a read error.
  bool Refill();

  std::unique_ptr<platform::RegularFile> m_file;
  std::uint64_t m_offset = 0;  // of the byte after m_block
  std::string m_block;
  std::size_t m_blockStart = 0;  // bytes before it in m_block are consumed
  std::string m_line;
};

// The number of lines of the file at path; nothing when it cannot be opened.
std::optional<std::int64_t> CountExportLines(
    const std::string& path, platform::RegularFileSource& files = platform::SystemFiles());
