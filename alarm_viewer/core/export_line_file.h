#pragma once
// The export file read back for printing, one line at a time in file order. A line ends at LF; a
// CR right before it belongs to the line end (the export writes CR LF), and a last line without a
// line end still counts. Bytes are passed on as they are: no tab is expanded, nothing is cut.
//
// The file is opened by Open and closed by Close or at destruction; a read error ends the file.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

class ExportLineFile {
 public:
  ExportLineFile() = default;
  ~ExportLineFile();
  ExportLineFile(const ExportLineFile&) = delete;
  ExportLineFile& operator=(const ExportLineFile&) = delete;

  // False when the file cannot be opened for reading.
  bool Open(const std::string& path);
  // The next line without its line end; false at the end of the file.
  bool Next(std::string& line);
  // Passes over `count` lines; false when the file ended first.
  bool Skip(std::int64_t count);
  void Close();

 private:
  std::FILE* m_file = nullptr;
  char* m_buffer = nullptr;
  std::size_t m_capacity = 0;
};

// The number of lines of the file at path; nothing when it cannot be opened.
std::optional<std::int64_t> CountExportLines(const std::string& path);
