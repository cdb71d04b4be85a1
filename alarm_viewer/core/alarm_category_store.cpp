#include "alarm_viewer/core/alarm_category_store.h"

#include <bit>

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

// For each combination of keyword bits, the member lists (bit i: m_members[i], the category after
// All at i) that a record with those bits joins, so that Add visits only those.
constexpr std::array<unsigned, 8> kMemberSlots = [] {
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
  m_lines.Clear();
  for (auto& members : m_members) members.Clear();
  m_arena.Clear();
}

bool AlarmCategoryStore::Add(std::string_view line, std::string_view unitFilter) {
  return Add(line, KeywordBits(AlarmText(line)), unitFilter);
}

bool AlarmCategoryStore::Add(std::string_view line, unsigned keywordBits,
                             std::string_view unitFilter) {
  if (!unitFilter.empty() && !SameUnitName(unitFilter, AlarmUnit(line))) return false;
  if (m_lines.Size() >= kRecordLimit) return false;
  const auto number = static_cast<std::uint32_t>(m_lines.Size());
  const unsigned bits = keywordBits & (kPortBit | kPuBit | kDlciBit);
  m_lines.PushBack(m_arena.AppendCounted(line));
  for (unsigned slots = kMemberSlots[bits]; slots != 0; slots &= slots - 1) {
    m_members[static_cast<std::size_t>(std::countr_zero(slots))].PushBack(number);
  }
  return true;
}

std::size_t AlarmCategoryStore::Count(AlarmCategory category) const {
  return category == AlarmCategory::All ? m_lines.Size() : m_members[Slot(category) - 1].Size();
}

std::string_view AlarmCategoryStore::Line(AlarmCategory category, std::size_t index) const {
  if (category == AlarmCategory::All) return LineArena::CountedLine(m_lines[index]);
  return LineArena::CountedLine(m_lines[m_members[Slot(category) - 1][index]]);
}

AlarmRecord AlarmCategoryStore::Record(AlarmCategory category, std::size_t index) const {
  return SplitAlarmLine(Line(category, index));
}
