#pragma once
// AlarmCategoryStore: the records of one read, in the eight lists of AlarmCategory.
//
// Each accepted line is kept once; the lists hold record numbers, so a large day costs its lines
// plus a few bytes per record and list. Every list keeps file order and holds a record at most
// once, however many keywords its text contains; a count is always the size of its list. Records
// and lines handed out are views that stay valid until the next Reset. Between reads the store is
// only read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alarm_viewer/core/alarm_category.h"
#include "alarm_viewer/core/alarm_keywords.h"
#include "alarm_viewer/core/alarm_record.h"
#include "alarm_viewer/core/chunked_vector.h"
#include "alarm_viewer/core/line_arena.h"

class AlarmCategoryStore {
 public:
  // Record numbers are 32-bit: a store holds at most this many records, and Add refuses more.
  static constexpr std::size_t kRecordLimit = UINT32_MAX;

  AlarmCategoryStore() = default;
  AlarmCategoryStore(const AlarmCategoryStore&) = delete;
  AlarmCategoryStore& operator=(const AlarmCategoryStore&) = delete;

  // Empties all eight lists and frees the lines.
  void Reset();
  // Drops the line when unitFilter is not empty and differs from the line's unit field, compared
  // without regard to case; otherwise appends the record to All and to every other category whose
  // keyword condition holds. True when the line was accepted.
  bool Add(std::string_view line, std::string_view unitFilter);
  // The same with the keyword bits of the line's text field already known (a read finds them while
  // it splits the file into lines); they must be KeywordBits(AlarmText(line)).
  bool Add(std::string_view line, unsigned keywordBits, std::string_view unitFilter);

  std::size_t Count(AlarmCategory category) const;
  // index < Count(category).
  std::string_view Line(AlarmCategory category, std::size_t index) const;
  AlarmRecord Record(AlarmCategory category, std::size_t index) const;

 private:
  LineArena m_arena;  // the lines and the chunks of every list
  // The All list itself: each line as LineArena::AppendCounted keeps it.
  ChunkedVector<const char*> m_lines{m_arena};
  // Record numbers of the seven keyword categories, in AlarmCategory order after All.
  using RecordNumbers = ChunkedVector<std::uint32_t>;
  std::array<RecordNumbers, kAlarmCategoryCount - 1> m_members{
      RecordNumbers(m_arena), RecordNumbers(m_arena), RecordNumbers(m_arena),
      RecordNumbers(m_arena), RecordNumbers(m_arena), RecordNumbers(m_arena),
      RecordNumbers(m_arena)};
};
