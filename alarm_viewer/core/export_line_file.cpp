/*
 * Reads an export file line by line through one buffer that getline grows and later calls and
 * files reuse until the destructor frees it, and counts lines by the same rule.
 */
#include "alarm_viewer/core/export_line_file.h"

#include <cstdlib>

ExportLineFile::~ExportLineFile() {
  Close();
  std::free(m_buffer);
}

bool ExportLineFile::Open(const std::string& path) {
  Close();
  m_file = std::fopen(path.c_str(), "rb");
  return m_file != nullptr;
}

bool ExportLineFile::Next(std::string& line) {
  if (!m_file) return false;
  const ssize_t length = getline(&m_buffer, &m_capacity, m_file);
  if (length < 0) return false;
  std::size_t kept = static_cast<std::size_t>(length);
  // A CR goes only with its LF: "ab\r\n" gives "ab", but a last line "ab\r" without LF keeps the
  // CR.
  if (kept > 0 && m_buffer[kept - 1] == '\n') {
    --kept;
    if (kept > 0 && m_buffer[kept - 1] == '\r') --kept;
  }
  line.assign(m_buffer, kept);
  return true;
}

bool ExportLineFile::Skip(std::int64_t count) {
  if (!m_file) return false;
  for (std::int64_t skipped = 0; skipped < count; ++skipped) {
    if (getline(&m_buffer, &m_capacity, m_file) < 0) return false;
  }
  return true;
}

void ExportLineFile::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

std::optional<std::int64_t> CountExportLines(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::int64_t lines = 0;
  bool openLine = false;
  char block[1 << 16];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      if (block[i] == '\n') ++lines;
    }
    // Text after the last LF counts as a line, as Next returns it: "a\nb" gives 1 + 1 = 2, "a\n"
    // gives 1.
    openLine = block[got - 1] != '\n';
  }
  std::fclose(file);
  return lines + (openLine ? 1 : 0);
}
