// Differential target for the alarm viewer's read: arbitrary bytes become a day's log file's
// contents, which the real read (the block reads over memory, ScanAlarmLines, AlarmCategoryStore)
// takes in, and a plain model splits the same bytes line by line and applies the same rules one at
// a time. Any difference in the lines kept, their fields, their categories or the date aborts.
//
// Input: byte 0 chooses the scan's line capacity (bits 0-1), the unit filter's length (bits 2-4)
// and, when bits 5-7 are all set, the read's block size of a real file (else byte 1 gives one of
// 1 to 64 bytes, so that lines straddle block ends and outgrow the buffer); byte 1 places the cut
// of the direct scan, and its two high bits choose how many threads (1 to 4) share the read; then
// the unit filter's bytes; the rest is the file's contents. The reads of
// real files in their large blocks are the ordinary tests' concern.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "alarm_viewer/core/alarm_category.h"
#include "alarm_viewer/core/alarm_keywords.h"
#include "alarm_viewer/core/alarm_line_scan.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_record.h"
#include "alarm_viewer/core/log_date.h"
#include "alarm_viewer/core/viewer_state.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kReaderBlock = kAlarmLogReadBlock;
constexpr std::size_t kCapacities[] = {1, 2, 3, 256};
constexpr int kReferenceYear = 1999;

using fuzz::Check;

// ---- The model: each rule written out on its own, one line at a time. ----

struct ModelLine {
  std::string_view line;
  bool marker = false;
  std::string_view time, unit, text, element;
  unsigned bits = 0;
};

// The part of line from column for at most width characters; empty past its end.
std::string_view Columns(std::string_view line, std::size_t column, std::size_t width) {
  if (column >= line.size()) return {};
  return line.substr(column, width);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

ModelLine ModelOf(std::string_view line) {
  ModelLine model;
  model.line = line;
  model.marker = line.find("Log Opened") != std::string_view::npos;
  model.time = Columns(line, 9, 8);
  model.unit = Columns(line, 18, 8);
  while (!model.unit.empty() && IsBlank(model.unit.back())) model.unit.remove_suffix(1);
  const std::size_t tab = line.find('\t');
  const std::size_t textEnd = tab == std::string_view::npos ? line.size() : tab;
  if (textEnd > 26) model.text = line.substr(26, textEnd - 26);
  if (tab != std::string_view::npos) model.element = line.substr(tab + 1);
  if (model.text.find("Port") != std::string_view::npos) model.bits |= kPortBit;
  if (model.text.find("PU") != std::string_view::npos) model.bits |= kPuBit;
  if (model.text.find("DLCI") != std::string_view::npos) model.bits |= kDlciBit;
  return model;
}

// Lines end at LF; a CR just before the LF is part of the line end; a last line without LF counts.
std::vector<ModelLine> ModelLines(std::string_view contents) {
  std::vector<ModelLine> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = contents.find('\n', start)) != std::string_view::npos;) {
    const std::size_t next = end + 1;
    if (end > start && contents[end - 1] == '\r') --end;
    lines.push_back(ModelOf(contents.substr(start, end - start)));
    start = next;
  }
  if (start < contents.size()) lines.push_back(ModelOf(contents.substr(start)));
  return lines;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Accepted(const ModelLine& line, std::string_view filter) {
  if (line.marker) return false;
  if (filter.empty()) return true;
  if (filter.size() != line.unit.size()) return false;
  for (std::size_t i = 0; i < filter.size(); ++i) {
    if (Lower(filter[i]) != Lower(line.unit[i])) return false;
  }
  return true;
}

// Which keywords make a record a member of each category; All takes every record.
bool InCategory(unsigned bits, AlarmCategory category) {
  const bool port = bits & kPortBit, pu = bits & kPuBit, dlci = bits & kDlciBit;
  switch (category) {
    case AlarmCategory::All:
      return true;
    case AlarmCategory::Port:
      return port;
    case AlarmCategory::PU:
      return pu;
    case AlarmCategory::DLCI:
      return dlci;
    case AlarmCategory::PortPU:
      return port || pu;
    case AlarmCategory::PortDLCI:
      return port || dlci;
    case AlarmCategory::PUDLCI:
      return pu || dlci;
    case AlarmCategory::PortPUDLCI:
      return port || pu || dlci;
  }
  return false;
}

// ---- The real paths. ----

// The whole file's contents through the read (in the reader's blocks, from memory), against the
// model.
void CheckRead(std::string_view contents, std::string_view filter, std::size_t blockSize,
               std::size_t threads) {
  ViewerState state;
  state.unitFilter = std::string(filter);
  state.read.referenceYear = kReferenceYear;
  state.read.dateText = "unchanged";
  ReadLogContents(state, contents, blockSize, threads);

  const std::vector<ModelLine> lines = ModelLines(contents);
  if (lines.empty()) {
    Check(state.read.dateText == "unchanged" && state.read.referenceYear == kReferenceYear);
  } else {
    const LogDate date = ParseLogDate(lines.front().line, kReferenceYear);
    Check(state.read.referenceYear == date.year);
    Check(state.read.dateText == FormatLogDate(date));
  }
  std::vector<const ModelLine*> accepted;
  for (const ModelLine& line : lines) {
    if (Accepted(line, filter)) accepted.push_back(&line);
  }
  for (std::size_t slot = 0; slot < kAlarmCategoryCount; ++slot) {
    const auto category = static_cast<AlarmCategory>(slot);
    std::size_t index = 0;
    for (const ModelLine* line : accepted) {
      if (!InCategory(line->bits, category)) continue;
      Check(index < state.store.Count(category));
      const AlarmRecord record = state.store.Record(category, index);
      Check(record.line == line->line && record.time == line->time && record.unit == line->unit &&
            record.text == line->text && record.element == line->element);
      Check(state.store.Line(category, index) == line->line);
      ++index;
    }
    Check(index == state.store.Count(category));
  }
}

// The scanner alone, with little room per call and the block cut where a read could end, against
// the model's lines (markers included).
void CheckScan(std::string_view contents, std::size_t capacity, std::size_t cut) {
  std::vector<ScannedLine> out(capacity);
  std::vector<ScannedLine> scanned;
  std::string_view block = contents.substr(0, cut);
  while (const std::size_t count = ScanAlarmLines(block, false, out.data(), capacity)) {
    Check(count <= capacity);
    scanned.insert(scanned.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
  }
  // What was left is the start of a line that has not ended yet: no LF in it.
  Check(block.data() + block.size() == contents.data() + cut);
  Check(block.find('\n') == std::string_view::npos);
  block = contents.substr(static_cast<std::size_t>(block.data() - contents.data()));
  while (const std::size_t count = ScanAlarmLines(block, true, out.data(), capacity)) {
    Check(count <= capacity);
    scanned.insert(scanned.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
  }
  Check(block.empty());

  const std::vector<ModelLine> lines = ModelLines(contents);
  Check(scanned.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Check(scanned[i].line == lines[i].line);
    Check(scanned[i].line.data() == lines[i].line.data());
    Check(scanned[i].marker == lines[i].marker);
    Check(scanned[i].keywordBits == lines[i].bits);
    Check(IsLogMarker(lines[i].line) == lines[i].marker);
    Check(KeywordBits(AlarmText(lines[i].line)) == lines[i].bits);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned options = data[0];
  const unsigned place = data[1];
  const std::size_t filterLength = (options >> 2) & 7;
  if (size < 2 + filterLength) return 0;
  const std::string_view filter(reinterpret_cast<const char*>(data) + 2, filterLength);
  const std::string_view contents(reinterpret_cast<const char*>(data) + 2 + filterLength,
                                  size - 2 - filterLength);

  // A copy of exactly its size, so that a read past the end meets the sanitizer.
  const std::vector<char> exact(contents.begin(), contents.end());
  const std::string_view block(exact.data(), exact.size());
  CheckScan(block, kCapacities[options & 3], place * block.size() / 255);

  // Blocks far smaller than a file's put line ends at a block's edge and make lines outgrow the
  // room, as a file's blocks do only with large inputs.
  CheckRead(contents, filter, options >> 5 == 7 ? kReaderBlock : 1 + place % 64, 1 + (place >> 6));
  return 0;
}
