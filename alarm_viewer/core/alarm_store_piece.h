#pragma once
// AlarmStorePiece: the records of one stretch of the store's lines, which lie back to back in the
// store's text from the piece's base on. A read that splits a large file among threads gives each
// thread a piece of its own, so that the threads never write to the same memory; a read on one
// thread fills one piece.
//
// Per record the piece keeps 9 bytes: where the line ends, counted from the base (and how long its
// line end was), and which keywords its text holds. The seven keyword lists are not kept as lists:
// for every block of 256 records the piece keeps how many members each list had before it, and a
// list's i-th record is found in its block by walking that block's keyword bytes.
// The piece holds no pointer into the text: the text may move, and the base with it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alarm_viewer/core/alarm_category.h"
#include "alarm_viewer/core/growable_array.h"

class AlarmStorePiece {
 public:
  // Record numbers are 32-bit: a piece holds at most this many records.
  static constexpr std::size_t kRecordLimit = UINT32_MAX;

  explicit AlarmStorePiece(std::size_t base = 0) : m_base(base) {}
  AlarmStorePiece(AlarmStorePiece&&) = default;
  AlarmStorePiece& operator=(AlarmStorePiece&&) = default;

  std::size_t Base() const { return m_base; }
  // Where the next kept line goes: just past the kept lines.
  std::size_t KeptEnd() const { return m_base + m_textSize; }
  // The piece's lines now lie at newBase, in the same order and distance.
  void MoveTo(std::size_t newBase) { m_base = newBase; }

  // Keeps a line that lies in `text` at or past KeptEnd, after every line kept before it, with
  // lineEndLength bytes of its line end after it. A line that starts at KeptEnd, or the first line
  // the piece keeps, stays where it is, with its line end (the base moves up to the first); any
  // other moves down to KeptEnd. False when the piece is full.
  bool AddRead(char* text, std::string_view line, std::size_t lineEndLength, unsigned keywordBits);

  std::size_t Count(AlarmCategory category) const;
  // index < Count(category): the piece's own number of the category's index-th record.
  std::size_t RecordOf(AlarmCategory category, std::size_t index) const;
  std::string_view Line(const char* text, std::size_t record) const;

  // For a walk over the records in order (a search): every record by number, whether it belongs
  // to a category, and how many of the category's records come before it.
  static constexpr std::size_t kBlockRecords = 256;
  std::size_t RecordCount() const { return m_ends.Size(); }
  bool InCategory(std::size_t record, AlarmCategory category) const;
  // record <= RecordCount(); cheapest at a multiple of kBlockRecords.
  std::size_t MembersBefore(AlarmCategory category, std::size_t record) const;
  // Where a record's bytes start, from the base (record <= RecordCount(): RecordCount() gives
  // the kept end), and the record among [from, to) whose bytes, line end included, hold `offset`.
  std::size_t RecordStart(std::size_t record) const {
    return record == 0 ? 0 : static_cast<std::size_t>(m_ends[record - 1] >> 2);
  }
  std::size_t RecordHolding(std::size_t offset, std::size_t from, std::size_t to) const;

 private:
  static constexpr std::size_t kListCount = kAlarmCategoryCount - 1;
  // The members of each keyword list (in AlarmCategory order after All) before a block.
  using ListCounts = std::array<std::uint32_t, kListCount>;

  std::size_t ListCount(std::size_t list) const;

  std::size_t m_base;
  std::size_t m_textSize = 0;  // [m_base, m_base + m_textSize) of the text is kept
  // Per record: the offset from the base just past its bytes, shifted left by 2, with the length
  // of the line end kept after the line (0 to 2) in the low bits. A record starts where the one
  // before it ends.
  GrowableArray<std::uint64_t> m_ends;
  GrowableArray<std::uint8_t> m_keywords;   // per record, its KeywordBits
  GrowableArray<ListCounts> m_blockStarts;  // per block of kBlockRecords records
  // How many records so far have each combination of keyword bits.
  std::array<std::uint32_t, 8> m_bitCounts{};
};
