/*
 * Keeps a place in the day's file: the file's identity, the offset just past the last line taken
 * and up to 64 bytes before that offset. While all three still fit the file, Check hands any new
 * bytes to Append; otherwise Restart empties the store and reads the file from its start. The
 * offset and the remembered bytes have to move together, since the next Check compares those bytes
 * with the file's at that offset.
 */
#include "alarm_viewer/core/alarm_log_follower.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "alarm_viewer/core/alarm_day_reader.h"
#include "alarm_viewer/core/alarm_line_scan.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_read_plan.h"
#include "alarm_viewer/core/log_date.h"

namespace {

// Enough to tell a rewritten file from the one read: the end of the last line taken.
constexpr std::size_t kTailBytes = 64;

// The file's bytes up to `limit`, as the day reader asks for them.
class BytesUpTo : public DayBytes {
 public:
  BytesUpTo(const platform::FollowedFile& file, std::uint64_t limit)
      : m_file(file), m_limit(limit) {}
  std::size_t ReadAt(char* into, std::size_t offset, std::size_t length) override {
    // Testing the offset first keeps the unsigned subtraction below from wrapping. With a limit of
    // 1000, a request for 256 bytes at 900 reads 100.
    if (offset >= m_limit) return 0;
    return m_file.ReadAt(
        into, offset, static_cast<std::size_t>(std::min<std::uint64_t>(length, m_limit - offset)));
  }

 private:
  const platform::FollowedFile& m_file;
  std::uint64_t m_limit;
};

// Just past the file's last LF (0 when it has none): where its whole lines end.
std::uint64_t EndOfWholeLines(const platform::FollowedFile& file) {
  std::vector<char> block(64 * 1024);
  // Searches backwards, a block at a time, so a file that ends in whole lines costs one read.
  // Without an LF, a file of 150000 bytes is read from 84464, then 18928, then 0.
  for (std::uint64_t end = file.Size(); end > 0;) {
    const std::uint64_t start = end > block.size() ? end - block.size() : 0;
    const std::size_t length = file.ReadAt(block.data(), start, end - start);
    for (std::size_t i = length; i > 0; --i) {
      if (block[i - 1] == '\n') return start + i;
    }
    end = start;
  }
  return 0;
}

std::string ReadTailBefore(const platform::FollowedFile& file, std::uint64_t offset) {
  const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(offset, kTailBytes));
  std::string tail(length, '\0');
  // A short read shortens the string, so it no longer equals a longer remembered tail.
  tail.resize(file.ReadAt(tail.data(), offset - length, length));
  return tail;
}

void TakeDate(ViewerState& state, std::string_view firstLine) {
  const LogDate date = ParseLogDate(firstLine, state.read.referenceYear);
  state.read.referenceYear = date.year;
  state.read.dateText = FormatLogDate(date);
}

}  // namespace

FollowOutcome AlarmLogFollower::Restart(ViewerState& state) {
  FollowOutcome outcome;
  outcome.change = FollowOutcome::Change::Restarted;
  state.store.Reset();
  // Forgetting the identity before the open makes the next Check that can open the file come back
  // here when this open fails.
  m_identity.reset();
  m_offset = 0;
  m_tail.clear();
  m_dated = false;
  const std::optional<platform::FollowedFile> file =
      platform::FollowedFile::Open(m_path, &outcome.reason);
  if (!file) {
    outcome.fileMissing = true;
    return outcome;
  }
  m_identity = file->Identity();
  // The end is measured once; what the logger adds during the read lies past it and is left for
  // the next Check.
  const std::uint64_t whole = EndOfWholeLines(*file);
  BytesUpTo bytes(*file, whole);
  const std::size_t threads = ReadThreadCount(whole, UsableProcessors());
  ReadDayInto(state, bytes, kAlarmLogReadBlock,
              ReadChunkStarts(whole, threads, kReadChunkAlignment), whole);
  m_offset = whole;
  m_dated = whole > 0;
  m_tail = ReadTailBefore(*file, m_offset);
  outcome.alarmsAdded = state.store.Count(AlarmCategory::All);
  return outcome;
}

FollowOutcome AlarmLogFollower::Check(ViewerState& state) {
  FollowOutcome outcome;
  const std::optional<platform::FollowedFile> file =
      platform::FollowedFile::Open(m_path, &outcome.reason);
  if (!file) {
    outcome.fileMissing = true;
    return outcome;
  }
  // The tail comes last, once the size test has shown that the file still reaches m_offset.
  if (!m_identity || *m_identity != file->Identity() || file->Size() < m_offset ||
      ReadTailBefore(*file, m_offset) != m_tail) {
    return Restart(state);
  }
  if (file->Size() == m_offset) return outcome;
  return Append(state, *file);
}

FollowOutcome AlarmLogFollower::Append(ViewerState& state, const platform::FollowedFile& file) {
  FollowOutcome outcome;
  const std::uint64_t before = m_offset;
  std::string buffer;
  std::size_t carried = 0;
  std::uint64_t readTo = m_offset;
  std::array<ScannedLine, 256> lines;
  while (readTo < file.Size()) {
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(kAlarmLogReadBlock, file.Size() - readTo));
    // The unfinished line from the previous block stays at the front and the new bytes go behind
    // it, so the scan sees the line joined.
    buffer.resize(carried + length);
    const std::size_t got = file.ReadAt(buffer.data() + carried, readTo, length);
    if (got == 0) break;
    readTo += got;
    buffer.resize(carried + got);
    std::string_view unread(buffer);
    while (const std::size_t count = ScanAlarmLines(unread, false, lines.data(), lines.size())) {
      for (const ScannedLine& scanned : std::span(lines.data(), count)) {
        // The date is taken before markers are skipped, because the first line may itself be a
        // marker.
        if (!m_dated) {
          m_dated = true;
          TakeDate(state, scanned.line);
        }
        if (scanned.marker) continue;
        if (state.store.Add(scanned.line, scanned.keywordBits, state.unitFilter)) {
          ++outcome.alarmsAdded;
        }
      }
    }
    // What is left is a line whose LF has not been read yet.
    carried = unread.size();
    // Only whole lines count as taken: after reading from 1000 to 1300 with 40 bytes left over,
    // the offset is 1260, and the next Append reads those 40 again.
    m_offset = readTo - carried;
    buffer.erase(0, buffer.size() - carried);
  }
  if (m_offset == before) return outcome;
  m_tail = ReadTailBefore(file, m_offset);
  // Lines were taken, even when the unit filter kept none of them or they were markers (which
  // may have dated the day).
  outcome.change = FollowOutcome::Change::Appended;
  return outcome;
}
