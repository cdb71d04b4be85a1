#include "alarm_viewer/core/alarm_category_store.h"

#include "alarm_viewer/core/unit_name.h"

namespace {

// The keyword bits each category asks for, any one of them sufficing; All asks for none.
constexpr std::array<unsigned, kAlarmCategoryCount> kCategoryBits = {
    0,                    // All
    kPortBit,             // Port
    kPuBit,               // PU
    kDlciBit,             // DLCI
    kPortBit | kPuBit,    // PortPU
    kPortBit | kDlciBit,  // PortDLCI
    kPuBit | kDlciBit,    // PUDLCI
    kPortBit | kPuBit | kDlciBit,
};

std::size_t Slot(AlarmCategory category) {
  return static_cast<std::size_t>(category);
}

}  // namespace

unsigned KeywordBits(std::string_view text) {
  unsigned bits = 0;
  if (text.find(kPortKeyword) != std::string_view::npos) bits |= kPortBit;
  if (text.find(kPuKeyword) != std::string_view::npos) bits |= kPuBit;
  if (text.find(kDlciKeyword) != std::string_view::npos) bits |= kDlciBit;
  return bits;
}

bool BelongsTo(AlarmCategory category, unsigned keywordBits) {
  const unsigned wanted = kCategoryBits[Slot(category)];
  return wanted == 0 || (wanted & keywordBits) != 0;
}

void AlarmCategoryStore::Reset() {
  // Swapping with empty containers returns their memory, which clear() alone may keep.
  std::deque<std::string_view>().swap(m_lines);
  for (auto& members : m_members) std::deque<std::uint32_t>().swap(members);
  m_arena.Clear();
}

bool AlarmCategoryStore::Add(std::string_view line, std::string_view unitFilter) {
  if (!unitFilter.empty() && !SameUnitName(unitFilter, AlarmUnit(line))) return false;
  if (m_lines.size() >= kRecordLimit) return false;
  const auto number = static_cast<std::uint32_t>(m_lines.size());
  const unsigned bits = KeywordBits(AlarmText(line));
  m_lines.push_back(m_arena.Append(line));
  if (bits == 0) return true;
  for (std::size_t slot = 1; slot < kAlarmCategoryCount; ++slot) {
    if (kCategoryBits[slot] & bits) m_members[slot - 1].push_back(number);
  }
  return true;
}

std::size_t AlarmCategoryStore::Count(AlarmCategory category) const {
  return category == AlarmCategory::All ? m_lines.size() : m_members[Slot(category) - 1].size();
}

std::string_view AlarmCategoryStore::Line(AlarmCategory category, std::size_t index) const {
  if (category == AlarmCategory::All) return m_lines[index];
  return m_lines[m_members[Slot(category) - 1][index]];
}

AlarmRecord AlarmCategoryStore::Record(AlarmCategory category, std::size_t index) const {
  return SplitAlarmLine(Line(category, index));
}
