#pragma once
// AlarmCategoryStore: the records of one read, in the eight lists of AlarmCategory.
//
// The store holds its own copy of every accepted line, back to back, and 9 bytes per record
// beside it (AlarmStorePiece): where the line ends and which keywords its text holds. Every list
// keeps file order and holds a record at most once, however many keywords its text contains; a
// count is always the size of its list.
//
// A read can put the file's bytes straight where the store keeps them (ReadRoom, AddRead): a
// kept line that follows the lines kept before it stays where it was read, and only a line after
// a dropped one moves. The store never refers to the file itself, so a file that changes or
// shrinks after it was read leaves the records as they were read.
//
// A large file can be read by several threads at once: the store's text is laid out as the file
// is, cut into pieces that each thread fills apart (SplitIntoPieces, AddReadTo), in file order.
//
// Records and lines handed out are views that stay valid until the next Add, AddRead, ReadRoom or
// Reset. Between reads the store is only read.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "alarm_viewer/core/alarm_category.h"
#include "alarm_viewer/core/alarm_record.h"
#include "alarm_viewer/core/alarm_store_piece.h"
#include "platform/growable_region.h"

class AlarmCategoryStore {
 public:
  // Record numbers are 32-bit: a store holds at most this many records, and Add refuses more.
  static constexpr std::size_t kRecordLimit = AlarmStorePiece::kRecordLimit;

  AlarmCategoryStore();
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
  char* KeptEnd() const { return m_text.Data() + m_pieces.back().KeptEnd(); }
  // Add for a line that lies in the read room, at or past KeptEnd, after every line kept before
  // it; lineEndLength bytes of its line end follow it. A line that starts at KeptEnd stays where
  // it is, with its line end; any other moves down to KeptEnd.
  bool AddRead(std::string_view line, std::size_t lineEndLength, unsigned keywordBits,
               std::string_view unitFilter);

  // A read shared among threads, on an empty store (just Reset): the text made `length` bytes long
  // at once (at most kRecordLimit, so that no piece can overflow), and `count` empty pieces. The
  // text's address returned stays until ReadRoom or Reset. Each thread fills one piece: StartPiece
  // once with where its first line lies, then AddReadTo for its lines, each after every line kept
  // in that piece before it and before where the next piece starts.
  char* SplitIntoPieces(std::size_t length, std::size_t count);
  void StartPiece(std::size_t piece, std::size_t base);
  char* KeptEndOf(std::size_t piece) const { return m_text.Data() + m_pieces[piece].KeptEnd(); }
  bool AddReadTo(std::size_t piece, std::string_view line, std::size_t lineEndLength,
                 unsigned keywordBits, std::string_view unitFilter);
  // Gives back the pages between the piece's kept end and `offset` (where its thread reads on), so
  // that lines a unit filter drops do not hold memory until the read ends.
  void GiveBackPagesBefore(std::size_t piece, std::size_t offset);
  // Drops the pieces after `piece`, which must have kept nothing; ReadRoom, KeptEnd and AddRead
  // go on from `piece`.
  void KeepPiecesThrough(std::size_t piece);
  // Once a read is done: the pages of the text that hold no kept line (those of dropped lines,
  // and those past the last kept line) are given back.
  void GiveBackUnkeptPages();

  std::size_t Count(AlarmCategory category) const;
  // index < Count(category).
  std::string_view Line(AlarmCategory category, std::size_t index) const;
  AlarmRecord Record(AlarmCategory category, std::size_t index) const;

  // For readers that walk the records themselves (a search on several threads): the pieces in
  // file order and the text their records lie in. Valid as long as the lines handed out are.
  std::size_t PieceCount() const { return m_pieces.size(); }
  const AlarmStorePiece& Piece(std::size_t piece) const { return m_pieces[piece]; }
  const char* Text() const { return m_text.Data(); }

 private:
  bool Accepts(std::string_view line, std::string_view unitFilter) const;

  platform::GrowableRegion m_text;  // the pieces' lines, each piece's back to back from its base
  std::vector<AlarmStorePiece> m_pieces;  // in file order; never empty
};
