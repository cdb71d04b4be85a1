#pragma once
// AlarmCategoryStore: the records of one read, in the eight lists of AlarmCategory.
//
// The store holds its own copy of every accepted line, back to back, and 9 bytes per record
// beside it: where the line ends (and how long its line end was) and which keywords its text
// holds. The seven keyword lists are not kept as lists: a list's i-th record is found from every
// 32nd one, which is kept, by walking the keyword bytes, so the lists cost a few bits per record.
// Every list keeps file order and holds a record at most once, however many keywords its text
// contains; a count is always the size of its list.
//
// A read can put the file's bytes straight where the store keeps them (ReadRoom, AddRead): a
// kept line that follows the lines kept before it stays where it was read, and only a line after
// a dropped one moves. The store never refers to the file itself, so a file that changes or
// shrinks after it was read leaves the records as they were read.
//
// Records and lines handed out are views that stay valid until the next Add, AddRead, ReadRoom or
// Reset. Between reads the store is only read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alarm_viewer/core/alarm_category.h"
#include "alarm_viewer/core/alarm_keywords.h"
#include "alarm_viewer/core/alarm_record.h"
#include "alarm_viewer/core/growable_array.h"
#include "alarm_viewer/core/growable_region.h"

class AlarmCategoryStore {
 public:
  // Record numbers are 32-bit: a store holds at most this many records, and Add refuses more.
  static constexpr std::size_t kRecordLimit = UINT32_MAX;

  AlarmCategoryStore() = default;
  AlarmCategoryStore(const AlarmCategoryStore&) = delete;
  AlarmCategoryStore& operator=(const AlarmCategoryStore&) = delete;

  // Empties all eight lists and gives the lines' memory back.
  void Reset();
  // Drops the line when unitFilter is not empty and differs from the line's unit field, compared
  // without regard to case; otherwise appends the record to All and to every other category whose
  // keyword condition holds. True when the line was accepted. The line is copied; it must not lie
  // in this store.
  bool Add(std::string_view line, std::string_view unitFilter);
  // The same with the keyword bits of the line's text field already known (a read finds them while
  // it splits the file into lines); they must be KeywordBits(AlarmText(line)).
  bool Add(std::string_view line, unsigned keywordBits, std::string_view unitFilter);

  // At least `length` bytes of room just past the kept lines (KeptEnd), for a read to fill; the
  // bytes there are not kept until AddRead keeps them. Bytes already in the room stay.
  char* ReadRoom(std::size_t length);
  char* KeptEnd() const { return m_text.Data() + m_textSize; }
  // Add for a line that lies in the read room, at or past KeptEnd, after every line kept before
  // it; lineEndLength bytes of its line end follow it. A line that starts at KeptEnd stays where
  // it is, with its line end; any other moves down to KeptEnd.
  bool AddRead(std::string_view line, std::size_t lineEndLength, unsigned keywordBits,
               std::string_view unitFilter);

  std::size_t Count(AlarmCategory category) const;
  // index < Count(category).
  std::string_view Line(AlarmCategory category, std::size_t index) const;
  AlarmRecord Record(AlarmCategory category, std::size_t index) const;

 private:
  // Every kSampleSpacing-th record number of a keyword list is kept.
  static constexpr std::size_t kSampleSpacing = 32;
  struct KeywordList {
    std::size_t count = 0;
    GrowableArray<std::uint32_t> samples;  // the record numbers of members 0, 32, 64, ...
  };

  std::size_t RecordOf(AlarmCategory category, std::size_t index) const;

  GrowableRegion m_text;  // the kept lines, back to back; [0, m_textSize) is kept
  std::size_t m_textSize = 0;
  // Per record: the offset just past its bytes, shifted left by 2, with the length of the line end
  // kept after the line (0 to 2) in the low bits. A record starts where the one before it ends.
  GrowableArray<std::uint64_t> m_ends;
  GrowableArray<std::uint8_t> m_keywords;  // per record, its KeywordBits
  // The seven keyword categories, in AlarmCategory order after All.
  std::array<KeywordList, kAlarmCategoryCount - 1> m_lists;
};
