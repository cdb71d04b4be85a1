#include "alarm_viewer/core/alarm_day_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <latch>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>

#include "alarm_viewer/core/alarm_line_scan.h"
#include "alarm_viewer/core/log_date.h"

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// A thread gives back the memory of the lines it dropped whenever they fill this much.
constexpr std::size_t kGiveBackSpan = std::size_t{2} << 20;

// Keeps the lines scanned from a stretch of the store's text in one piece of the store, and the
// date of the file's first line when this is the stretch that holds it.
class LineKeeper {
 public:
  // `last`: the piece is the store's last one and no other thread fills the store.
  LineKeeper(AlarmCategoryStore& store, std::size_t piece, bool last, std::string_view unitFilter,
             bool wantsDate, int referenceYear)
      : m_store(store),
        m_piece(piece),
        m_last(last),
        m_unitFilter(unitFilter),
        m_wantsDate(wantsDate),
        m_referenceYear(referenceYear) {}

  // Keeps the whole lines at the front of unread, which is left holding the line not ended yet
  // (nothing when atEnd: the file ends there).
  void Keep(std::string_view& unread, bool atEnd) {
    std::array<ScannedLine, 256> lines;
    while (const std::size_t count = ScanAlarmLines(unread, atEnd, lines.data(), lines.size())) {
      for (const ScannedLine& scanned : std::span(lines.data(), count)) {
        if (m_wantsDate) {
          m_wantsDate = false;
          m_date = ParseLogDate(scanned.line, m_referenceYear);
        }
        if (scanned.marker) continue;
        if (m_last) {
          m_store.AddRead(scanned.line, scanned.lineEndLength, scanned.keywordBits, m_unitFilter);
        } else {
          m_store.AddReadTo(m_piece, scanned.line, scanned.lineEndLength, scanned.keywordBits,
                            m_unitFilter);
        }
      }
    }
  }

  void MoveTo(std::size_t piece) { m_piece = piece; }
  // The date of the first line this keeper saw, when it was asked for one.
  const std::optional<LogDate>& Date() const { return m_date; }

 private:
  AlarmCategoryStore& m_store;
  std::size_t m_piece;
  bool m_last;
  std::string_view m_unitFilter;
  bool m_wantsDate;
  int m_referenceYear;
  std::optional<LogDate> m_date;
};

// One thread's stretch [begin, end) of the file, read into the text at the same offsets.
struct Chunk {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t firstLineStart = kNone;  // past the stretch's first LF (the first stretch: 0)
  std::size_t unfinished = kNone;      // where the line that runs past the stretch starts
  std::size_t readEnd = 0;             // where the bytes read end: end unless the file did
  std::optional<LogDate> date;         // the first stretch's: the date of the file's first line
  std::exception_ptr failure;
};

class DayReader {
 public:
  DayReader(ViewerState& state, DayBytes& bytes, std::size_t blockSize)
      : m_state(state), m_store(state.store), m_bytes(bytes), m_block(blockSize) {}

  void Read(const std::vector<std::size_t>& starts, std::size_t knownSize) {
    if (starts.size() <= 1 || knownSize == 0) {
      ReadOn(0, 0, 0);
      return;
    }
    m_text = m_store.SplitIntoPieces(knownSize, starts.size());
    std::vector<Chunk> chunks(starts.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      chunks[i].begin = starts[i];
      chunks[i].end = i + 1 < starts.size() ? starts[i + 1] : knownSize;
    }
    chunks[0].firstLineStart = 0;
    // The threads begin together once all are made: making a thread maps its stack, which
    // waits behind the page faults of the threads already reading. The latch outlives them.
    std::latch allMade(1);
    {
      std::vector<std::jthread> threads;
      std::vector<std::size_t> notStarted;
      threads.reserve(chunks.size() - 1);
      for (std::size_t i = 1; i < chunks.size(); ++i) {
        try {
          threads.emplace_back([this, &chunks, &allMade, i] {
            allMade.wait();
            ReadChunkGuarded(chunks[i], i);
          });
        } catch (const std::system_error&) {
          notStarted.push_back(i);  // no thread to be had: read here
        }
      }
      allMade.count_down();
      ReadChunkGuarded(chunks[0], 0);
      for (const std::size_t i : notStarted) ReadChunkGuarded(chunks[i], i);
    }
    for (const Chunk& chunk : chunks) {
      if (chunk.failure) std::rethrow_exception(chunk.failure);
    }
    JoinChunks(chunks, knownSize);
  }

 private:
  void ReadChunkGuarded(Chunk& chunk, std::size_t piece) {
    try {
      ReadChunk(chunk, piece);
    } catch (...) {
      chunk.failure = std::current_exception();
    }
  }

  // Reads the stretch block by block and keeps the lines that start in it after its first LF.
  void ReadChunk(Chunk& chunk, std::size_t piece) {
    LineKeeper keeper(m_store, piece, false, m_state.unitFilter, piece == 0,
                      m_state.read.referenceYear);
    std::size_t lineStart = chunk.firstLineStart;
    std::size_t at = chunk.begin;
    while (at < chunk.end) {
      const std::size_t wanted = std::min(m_block, chunk.end - at);
      const std::size_t got = m_bytes.ReadAt(m_text + at, at, wanted);
      const std::size_t from = at;
      at += got;
      if (lineStart == kNone) {
        const void* lineFeed = std::memchr(m_text + from, '\n', got);
        if (lineFeed != nullptr) {
          lineStart = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - m_text) + 1;
          chunk.firstLineStart = lineStart;
          m_store.StartPiece(piece, lineStart);
        }
      }
      if (lineStart != kNone) {
        std::string_view unread(m_text + lineStart, at - lineStart);
        keeper.Keep(unread, false);
        lineStart = static_cast<std::size_t>(unread.data() - m_text);
        if (lineStart - (m_store.KeptEndOf(piece) - m_text) >= kGiveBackSpan) {
          m_store.GiveBackPagesBefore(piece, lineStart);
        }
      }
      if (got < wanted) break;
    }
    chunk.unfinished = lineStart;
    chunk.readEnd = at;
    chunk.date = keeper.Date();
  }

  // Keeps the lines that run from one stretch into a later one, in file order, then reads on.
  void JoinChunks(const std::vector<Chunk>& chunks, std::size_t knownSize) {
    std::size_t owner = 0;
    std::size_t lineStart = chunks[0].unfinished;
    TakeDate(chunks[0].date);
    LineKeeper keeper = KeeperFor(owner, false);
    std::size_t end = knownSize;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      const Chunk& chunk = chunks[i];
      if (i > 0 && chunk.firstLineStart != kNone) {
        std::string_view line(m_text + lineStart, chunk.firstLineStart - lineStart);
        keeper.Keep(line, false);
        owner = i;
        lineStart = chunk.unfinished;
        keeper.MoveTo(owner);
      }
      if (chunk.readEnd < chunk.end) {
        // The file ended early: what later threads read is not part of it.
        end = chunk.readEnd;
        break;
      }
    }
    TakeDate(keeper.Date());
    m_store.KeepPiecesThrough(owner);
    if (end < knownSize) {
      std::string_view last(m_text + lineStart, end - lineStart);
      LineKeeper lastKeeper = KeeperFor(owner, true);
      lastKeeper.Keep(last, true);
      TakeDate(lastKeeper.Date());
      return;
    }
    const std::size_t carried = end - lineStart;
    if (carried > 0) std::memmove(m_store.KeptEnd(), m_text + lineStart, carried);
    ReadOn(end, carried, owner);
  }

  // Reads from offset to the file's end in blocks on this thread, into the last piece, the start
  // of a line whose end is not read yet (`carried` bytes) already at its kept end.
  void ReadOn(std::size_t offset, std::size_t carried, std::size_t piece) {
    LineKeeper keeper = KeeperFor(piece, true);
    for (bool atEnd = false; !atEnd;) {
      // A line longer than a block doubles the read, so a long line is scanned again only after
      // the room has doubled.
      const std::size_t wanted = carried > m_block ? carried : m_block;
      char* const room = m_store.ReadRoom(carried + wanted);
      const std::size_t got = m_bytes.ReadAt(room + carried, offset, wanted);
      offset += got;
      atEnd = got < wanted;
      std::string_view unread(room, carried + got);
      keeper.Keep(unread, atEnd);
      carried = unread.size();
      if (carried > 0) std::memmove(m_store.KeptEnd(), unread.data(), carried);
    }
    TakeDate(keeper.Date());
  }

  // A keeper on this thread, asking for the date while no line has given it yet.
  LineKeeper KeeperFor(std::size_t piece, bool last) const {
    return LineKeeper(m_store, piece, last, m_state.unitFilter, !m_dated,
                      m_state.read.referenceYear);
  }

  void TakeDate(const std::optional<LogDate>& date) {
    if (!date) return;
    m_dated = true;
    m_state.read.referenceYear = date->year;
    m_state.read.dateText = FormatLogDate(*date);
  }

  ViewerState& m_state;
  AlarmCategoryStore& m_store;
  DayBytes& m_bytes;
  const std::size_t m_block;
  char* m_text = nullptr;
  bool m_dated = false;
};

}  // namespace

std::size_t MemoryDayBytes::ReadAt(char* into, std::size_t offset, std::size_t length) {
  if (offset >= m_contents.size()) return 0;
  const std::size_t count = std::min(length, m_contents.size() - offset);
  std::memcpy(into, m_contents.data() + offset, count);
  return count;
}

void ReadDayInto(ViewerState& state, DayBytes& bytes, std::size_t blockSize,
                 const std::vector<std::size_t>& chunkStarts, std::size_t knownSize) {
  state.store.Reset();
  DayReader(state, bytes, blockSize == 0 ? 1 : blockSize).Read(chunkStarts, knownSize);
  state.store.GiveBackUnkeptPages();
}
