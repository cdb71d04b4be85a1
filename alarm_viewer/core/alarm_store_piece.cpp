#include "alarm_viewer/core/alarm_store_piece.h"

#include <cstring>

#include "alarm_viewer/core/alarm_keywords.h"

namespace {

constexpr unsigned kAllKeywordBits = kPortBit | kPuBit | kDlciBit;

// The keyword bits each category asks for, any one of them sufficing; All asks for none.
constexpr std::array<unsigned, kAlarmCategoryCount> kCategoryBits = {
    0,                    // All
    kPortBit,             // Port
    kPuBit,               // PU
    kDlciBit,             // DLCI
    kPortBit | kPuBit,    // PortPU
    kPortBit | kDlciBit,  // PortDLCI
    kPuBit | kDlciBit,    // PUDLCI
    kAllKeywordBits,
};

std::size_t Slot(AlarmCategory category) {
  return static_cast<std::size_t>(category);
}

}  // namespace

bool AlarmStorePiece::AddRead(char* text, std::string_view line, std::size_t lineEndLength,
                              unsigned keywordBits) {
  if (m_ends.Size() >= kRecordLimit) return false;
  char* keptEnd = text + KeptEnd();
  if (m_ends.Size() == 0 && line.data() != keptEnd) {
    // Nothing kept yet: the piece starts at this line rather than moving it (a day's first line is
    // the logger's marker, which is not kept).
    m_base = static_cast<std::size_t>(line.data() - text);
    keptEnd = text + m_base;
  }
  if (line.data() != keptEnd) {
    // Lines were dropped before this one: close the gap; the line end need not come along.
    if (!line.empty()) std::memmove(keptEnd, line.data(), line.size());
    lineEndLength = 0;
  }
  const std::size_t number = m_ends.Size();
  if (number % kBlockRecords == 0) {
    ListCounts counts;
    for (std::size_t list = 0; list < kListCount; ++list) {
      counts[list] = static_cast<std::uint32_t>(ListCount(list));
    }
    m_blockStarts.PushBack(counts);
  }
  m_textSize += line.size() + lineEndLength;
  m_ends.PushBack((std::uint64_t{m_textSize} << 2) | lineEndLength);
  const unsigned bits = keywordBits & kAllKeywordBits;
  m_keywords.PushBack(static_cast<std::uint8_t>(bits));
  ++m_bitCounts[bits];
  return true;
}

std::size_t AlarmStorePiece::ListCount(std::size_t list) const {
  const unsigned wanted = kCategoryBits[list + 1];
  std::size_t count = 0;
  for (unsigned bits = 1; bits < m_bitCounts.size(); ++bits) {
    if (bits & wanted) count += m_bitCounts[bits];
  }
  return count;
}

std::size_t AlarmStorePiece::Count(AlarmCategory category) const {
  return category == AlarmCategory::All ? m_ends.Size() : ListCount(Slot(category) - 1);
}

std::size_t AlarmStorePiece::RecordOf(AlarmCategory category, std::size_t index) const {
  if (category == AlarmCategory::All) return index;
  const std::size_t list = Slot(category) - 1;
  const unsigned wanted = kCategoryBits[Slot(category)];
  // The last block with at most `index` members before it holds the member.
  std::size_t low = 0, high = m_blockStarts.Size();
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (m_blockStarts[middle][list] <= index ? low : high) = middle;
  }
  std::size_t left = index - m_blockStarts[low][list];
  for (std::size_t record = low * kBlockRecords;; ++record) {
    if (m_keywords[record] & wanted) {
      if (left == 0) return record;
      --left;
    }
  }
}

std::string_view AlarmStorePiece::Line(const char* text, std::size_t record) const {
  const std::uint64_t end = m_ends[record];
  const std::uint64_t start = record == 0 ? 0 : m_ends[record - 1] >> 2;
  return std::string_view(text + m_base + start,
                          static_cast<std::size_t>((end >> 2) - (end & 3) - start));
}

bool AlarmStorePiece::InCategory(std::size_t record, AlarmCategory category) const {
  return category == AlarmCategory::All || (m_keywords[record] & kCategoryBits[Slot(category)]);
}

std::size_t AlarmStorePiece::MembersBefore(AlarmCategory category, std::size_t record) const {
  if (category == AlarmCategory::All) return record;
  if (record >= m_ends.Size()) return Count(category);
  const std::size_t block = record / kBlockRecords;
  std::size_t members = m_blockStarts[block][Slot(category) - 1];
  const unsigned wanted = kCategoryBits[Slot(category)];
  for (std::size_t r = block * kBlockRecords; r < record; ++r) {
    if (m_keywords[r] & wanted) ++members;
  }
  return members;
}

std::size_t AlarmStorePiece::RecordHolding(std::size_t offset, std::size_t from,
                                           std::size_t to) const {
  // The first record that ends past offset.
  while (to - from > 1) {
    const std::size_t middle = from + (to - from) / 2;
    ((m_ends[middle - 1] >> 2) <= offset ? from : to) = middle;
  }
  return from;
}
