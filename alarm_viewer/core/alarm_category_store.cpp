/*
 * Keeps accepted lines in one text region, indexed by a vector of pieces in file order. A read on
 * one thread asks ReadRoom for space and fills the last piece through AddRead; a shared read goes
 * through SplitIntoPieces, then StartPiece and AddReadTo for each piece, and KeepPiecesThrough
 * returns it to the single-thread path. Lookups walk the pieces in order, so callers see one
 * continuous list.
 */
#include "alarm_viewer/core/alarm_category_store.h"

#include <cstring>

#include "alarm_viewer/core/alarm_keywords.h"
#include "alarm_viewer/core/unit_name.h"

AlarmCategoryStore::AlarmCategoryStore() {
  m_pieces.emplace_back();
}

void AlarmCategoryStore::Reset() {
  m_text.Release();
  m_pieces.clear();
  m_pieces.emplace_back();
}

bool AlarmCategoryStore::Add(std::string_view line, std::string_view unitFilter) {
  return Add(line, KeywordBits(AlarmText(line)), unitFilter);
}

bool AlarmCategoryStore::Add(std::string_view line, unsigned keywordBits,
                             std::string_view unitFilter) {
  char* room = ReadRoom(line.size());
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!line.empty()) std::memcpy(room, line.data(), line.size());
  return AddRead(std::string_view(room, line.size()), 0, keywordBits, unitFilter);
}

char* AlarmCategoryStore::ReadRoom(std::size_t length) {
  // The reservation counts from the start of the text, hence the kept bytes are added; KeptEnd is
  // taken afterwards because growing may change the text's address.
  m_text.Reserve(m_pieces.back().KeptEnd() + length);
  return KeptEnd();
}

bool AlarmCategoryStore::Accepts(std::string_view line, std::string_view unitFilter) const {
  return unitFilter.empty() || SameUnitName(unitFilter, AlarmUnit(line));
}

bool AlarmCategoryStore::AddRead(std::string_view line, std::size_t lineEndLength,
                                 unsigned keywordBits, std::string_view unitFilter) {
  if (!Accepts(line, unitFilter)) return false;
  // With several pieces the limit applies to their sum, which no single piece knows.
  if (m_pieces.size() > 1 && Count(AlarmCategory::All) >= kRecordLimit) return false;
  return m_pieces.back().AddRead(m_text.Data(), line, lineEndLength, keywordBits);
}

char* AlarmCategoryStore::SplitIntoPieces(std::size_t length, std::size_t count) {
  m_text.Reserve(length);
  m_pieces.resize(count);
  return m_text.Data();
}

void AlarmCategoryStore::StartPiece(std::size_t piece, std::size_t base) {
  m_pieces[piece].MoveTo(base);
}

bool AlarmCategoryStore::AddReadTo(std::size_t piece, std::string_view line,
                                   std::size_t lineEndLength, unsigned keywordBits,
                                   std::string_view unitFilter) {
  // No total is checked here: other threads are changing their pieces' counts meanwhile. The
  // length limit on SplitIntoPieces stands in for it.
  return Accepts(line, unitFilter) &&
         m_pieces[piece].AddRead(m_text.Data(), line, lineEndLength, keywordBits);
}

void AlarmCategoryStore::GiveBackPagesBefore(std::size_t piece, std::size_t offset) {
  m_text.DiscardPages(m_pieces[piece].KeptEnd(), offset);
}

void AlarmCategoryStore::KeepPiecesThrough(std::size_t piece) {
  m_pieces.resize(piece + 1);
}

void AlarmCategoryStore::GiveBackUnkeptPages() {
  // Only pieces that kept lines hold text; between two of them, and after the last, lies none.
  std::size_t unkeptFrom = 0;
  for (const AlarmStorePiece& piece : m_pieces) {
    // A piece whose thread found no line start never got a base, so its offsets must not bound a
    // range.
    if (piece.Count(AlarmCategory::All) == 0) continue;
    m_text.DiscardPages(unkeptFrom, piece.Base());
    unkeptFrom = piece.KeptEnd();
  }
  m_text.DiscardPages(unkeptFrom, m_text.Capacity());
}

std::size_t AlarmCategoryStore::Count(AlarmCategory category) const {
  std::size_t count = 0;
  for (const AlarmStorePiece& piece : m_pieces) count += piece.Count(category);
  return count;
}

std::string_view AlarmCategoryStore::Line(AlarmCategory category, std::size_t index) const {
  for (const AlarmStorePiece& piece : m_pieces) {
    const std::size_t count = piece.Count(category);
    // With counts 3 and 5, index 4 skips the first piece and becomes index 1 of the second.
    if (index < count) return piece.Line(m_text.Data(), piece.RecordOf(category, index));
    index -= count;
  }
  return {};
}

AlarmRecord AlarmCategoryStore::Record(AlarmCategory category, std::size_t index) const {
  return SplitAlarmLine(Line(category, index));
}
