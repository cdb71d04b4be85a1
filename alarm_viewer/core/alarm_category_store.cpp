#include "alarm_viewer/core/alarm_category_store.h"

#include <bit>
#include <cstring>

#include "alarm_viewer/core/unit_name.h"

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
// All at i) that a record with those bits joins, so that Add visits only those.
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

void AlarmCategoryStore::Reset() {
  m_text.Release();
  m_textSize = 0;
  m_ends.Clear();
  m_keywords.Clear();
  for (KeywordList& list : m_lists) {
    list.count = 0;
    list.samples.Clear();
  }
}

bool AlarmCategoryStore::Add(std::string_view line, std::string_view unitFilter) {
  return Add(line, KeywordBits(AlarmText(line)), unitFilter);
}

bool AlarmCategoryStore::Add(std::string_view line, unsigned keywordBits,
                             std::string_view unitFilter) {
  char* room = ReadRoom(line.size());
  if (!line.empty()) std::memcpy(room, line.data(), line.size());
  return AddRead(std::string_view(room, line.size()), 0, keywordBits, unitFilter);
}

char* AlarmCategoryStore::ReadRoom(std::size_t length) {
  m_text.Reserve(m_textSize + length);
  return KeptEnd();
}

bool AlarmCategoryStore::AddRead(std::string_view line, std::size_t lineEndLength,
                                 unsigned keywordBits, std::string_view unitFilter) {
  if (!unitFilter.empty() && !SameUnitName(unitFilter, AlarmUnit(line))) return false;
  if (m_ends.Size() >= kRecordLimit) return false;
  char* const keptEnd = KeptEnd();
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

std::size_t AlarmCategoryStore::Count(AlarmCategory category) const {
  return category == AlarmCategory::All ? m_ends.Size() : m_lists[Slot(category) - 1].count;
}

std::size_t AlarmCategoryStore::RecordOf(AlarmCategory category, std::size_t index) const {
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

std::string_view AlarmCategoryStore::Line(AlarmCategory category, std::size_t index) const {
  const std::size_t record = RecordOf(category, index);
  const std::uint64_t end = m_ends[record];
  const std::uint64_t start = record == 0 ? 0 : m_ends[record - 1] >> 2;
  return std::string_view(m_text.Data() + start,
                          static_cast<std::size_t>((end >> 2) - (end & 3) - start));
}

AlarmRecord AlarmCategoryStore::Record(AlarmCategory category, std::size_t index) const {
  return SplitAlarmLine(Line(category, index));
}
