/*
 * Reads a file forward in blocks and cuts it into lines. Next and Skip both go through ReadLine,
 * which calls Refill when the block is used up, so they share one position and can be mixed.
 * CountExportLines scans a file on its own, by the same line rule.
 */
#include "alarm_viewer/core/export_line_file.h"

#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

}  // namespace

ExportLineFile::~ExportLineFile() {
  Close();
}

bool ExportLineFile::Open(const std::string& path, platform::RegularFileSource& files) {
  // Resets the offset and block, so a reused reader starts at the new file's first byte.
  Close();
  platform::FileOpenOutcome outcome;
  m_file = files.Open(path, platform::kNoFileSizeLimit, outcome);
  return m_file != nullptr;
}

bool ExportLineFile::Refill() {
  if (!m_file) return false;
  m_block.resize(kBlockBytes);
  const std::size_t got = m_file->ReadAt(m_block.data(), m_offset, kBlockBytes);
  m_block.resize(got);
  m_blockStart = 0;
  m_offset += got;
  return got > 0;
}

bool ExportLineFile::ReadLine() {
  m_line.clear();
  for (;;) {
    // Bytes gathered before the file ended still make a last line; the following call gathers none
    // and returns false.
    if (m_blockStart == m_block.size() && !Refill()) return !m_line.empty();
    const char* start = m_block.data() + m_blockStart;
    const std::size_t available = m_block.size() - m_blockStart;
    const void* newline = std::memchr(start, '\n', available);
    const std::size_t taken =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1
                : available;
    // Appends rather than assigns, since a line may span several blocks.
    m_line.append(start, taken);
    m_blockStart += taken;
    if (newline) return true;
  }
}

bool ExportLineFile::Next(std::string& line) {
  if (!ReadLine()) return false;
  std::size_t kept = m_line.size();
  if (kept > 0 && m_line[kept - 1] == '\n') {
    --kept;
    // Reached only after an LF was dropped: "a\r\n" gives "a", but a last "a\r" keeps its CR.
    if (kept > 0 && m_line[kept - 1] == '\r') --kept;
  }
  line.assign(m_line, 0, kept);
  return true;
}

bool ExportLineFile::Skip(std::int64_t count) {
  for (std::int64_t skipped = 0; skipped < count; ++skipped) {
    if (!ReadLine()) return false;
  }
  return true;
}

void ExportLineFile::Close() {
  m_file.reset();
  m_offset = 0;
  m_block.clear();
  m_blockStart = 0;
}

std::optional<std::int64_t> CountExportLines(const std::string& path,
                                             platform::RegularFileSource& files) {
  platform::FileOpenOutcome outcome;
  const std::unique_ptr<platform::RegularFile> file =
      files.Open(path, platform::kNoFileSizeLimit, outcome);
  if (!file) return std::nullopt;
  std::int64_t lines = 0;
  bool openLine = false;
  std::string block(kBlockBytes, '\0');
  std::uint64_t offset = 0;
  std::size_t got;
  while ((got = file->ReadAt(block.data(), offset, block.size())) > 0) {
    offset += got;
    for (std::size_t i = 0; i < got; ++i) {
      if (block[i] == '\n') ++lines;
    }
    // The last block read decides: "a\nb" has one LF and an open line, so 2; an empty file gives
    // 0.
    openLine = block[got - 1] != '\n';
  }
  return lines + (openLine ? 1 : 0);
}
