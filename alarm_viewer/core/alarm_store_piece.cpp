#include "alarm_viewer/core/alarm_store_piece.h"

#include <bit>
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

// For each combination of keyword bits, the keyword lists (bit i: m_lists[i], the category after
// All at i) that a record with those bits joins, so that AddRead visits only those.
constexpr std::array<unsigned, 8> kListSlots = [] {
  std::array<unsigned, 8> slots{};
  for (unsigned bits = 0; bits < slots.size(); ++bits) {
    for (std::size_t slot = 1; slot < kAlarmCategoryCount; ++slot) {
      if (kCategoryBits[slot] & bits) slots[bits] |= 1u << (slot - 1);
    }
  }
  return slots;
}();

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
  m_textSize += line.size() + lineEndLength;
  m_ends.PushBack((std::uint64_t{m_textSize} << 2) | lineEndLength);
  const unsigned bits = keywordBits & kAllKeywordBits;
  m_keywords.PushBack(static_cast<std::uint8_t>(bits));
  const auto number = static_cast<std::uint32_t>(m_ends.Size() - 1);
  for (unsigned slots = kListSlots[bits]; slots != 0; slots &= slots - 1) {
    KeywordList& list = m_lists[static_cast<std::size_t>(std::countr_zero(slots))];
    if (list.count % kSampleSpacing == 0) list.samples.PushBack(number);
    ++list.count;
  }
  return true;
}

std::size_t AlarmStorePiece::Count(AlarmCategory category) const {
  return category == AlarmCategory::All ? m_ends.Size() : m_lists[Slot(category) - 1].count;
}

std::size_t AlarmStorePiece::RecordOf(AlarmCategory category, std::size_t index) const {
  if (category == AlarmCategory::All) return index;
  const KeywordList& list = m_lists[Slot(category) - 1];
  const unsigned wanted = kCategoryBits[Slot(category)];
  std::size_t record = list.samples[index / kSampleSpacing];
  // The members between two samples are the records after the sample whose bits it asks for.
  for (std::size_t left = index % kSampleSpacing; left > 0;) {
    if (m_keywords[++record] & wanted) --left;
  }
  return record;
}

std::string_view AlarmStorePiece::Line(const char* text, std::size_t record) const {
  const std::uint64_t end = m_ends[record];
  const std::uint64_t start = record == 0 ? 0 : m_ends[record - 1] >> 2;
  return std::string_view(text + m_base + start,
                          static_cast<std::size_t>((end >> 2) - (end & 3) - start));
}
