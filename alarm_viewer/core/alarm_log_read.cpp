#include "alarm_viewer/core/alarm_log_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>

#include "alarm_viewer/core/alarm_line_scan.h"
#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/category_selection.h"
#include "alarm_viewer/core/log_date.h"

namespace {

// Opens a file to read, refusing directories; -1 when it cannot be read.
int OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `length` bytes into `into`, as many as the file still has; a read error ends the
// file there.
std::size_t ReadFully(int fd, char* into, std::size_t length) {
  std::size_t filled = 0;
  while (filled < length) {
    const ssize_t got = ::read(fd, into + filled, length - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

// The file's bytes come from `read(into, length)`, which gives as many as are left, up to length.
template <typename Source>
void ReadLines(ViewerState& state, std::size_t block, Source&& read) {
  AlarmCategoryStore& store = state.store;
  bool first = true;
  std::array<ScannedLine, 256> lines;
  // The file is read straight into the store: each block lands just past the kept lines, the
  // start of a line whose end is not read yet (`carried`) before it.
  std::size_t carried = 0;
  for (bool atEnd = false; !atEnd;) {
    // A line longer than a block doubles the read, so a long line is scanned again only after
    // the room has doubled.
    const std::size_t wanted = carried > block ? carried : block;
    char* const room = store.ReadRoom(carried + wanted);
    const std::size_t got = read(room + carried, wanted);
    atEnd = got < wanted;
    std::string_view unread(room, carried + got);
    while (const std::size_t count = ScanAlarmLines(unread, atEnd, lines.data(), lines.size())) {
      for (const ScannedLine& scanned : std::span(lines.data(), count)) {
        if (first) {
          first = false;
          const LogDate date = ParseLogDate(scanned.line, state.read.referenceYear);
          state.read.referenceYear = date.year;
          state.read.dateText = FormatLogDate(date);
        }
        if (!scanned.marker) {
          store.AddRead(scanned.line, scanned.lineEndLength, scanned.keywordBits, state.unitFilter);
        }
      }
    }
    carried = unread.size();
    if (carried > 0) std::memmove(store.KeptEnd(), unread.data(), carried);
  }
}

void ReadOnce(ViewerState& state, AlarmLogSettings& settings, AlarmDisplay& display) {
  state.store.Reset();
  // A read that keeps nothing sets up no page: the empty page keeps t within 0..max(0, n - p).
  state.page = PageState{};
  display.SelectDayEntry(state.read.currentDay);
  const std::string directory = AlarmLogDirectory(settings.InstallDirectory());
  display.BeginWaitCursor();
  state.read.fileName = AlarmLogFileName(directory, settings.BaseName(), state.read.currentDay);
  ReadLogFile(state, state.read.fileName);
  display.ClearList();
  if (state.store.Count(AlarmCategory::All) == 0) {
    display.ShowScrollBar(false);
  } else {
    SetUpFirstPage(state, display);
  }
  display.ShowCountLabel(CountLabelText(state.page.n));
  display.ShowDateLabel(state.read.dateText);
  display.EndWaitCursor();
}

}  // namespace

bool ReadLogFile(ViewerState& state, const std::string& path) {
  const int fd = OpenForReading(path);
  if (fd < 0) return false;
  ReadLines(state, kAlarmLogReadBlock,
            [fd](char* into, std::size_t length) { return ReadFully(fd, into, length); });
  ::close(fd);
  return true;
}

void ReadLogContents(ViewerState& state, std::string_view contents, std::size_t blockSize) {
  ReadLines(state, blockSize == 0 ? 1 : blockSize, [&contents](char* into, std::size_t length) {
    const std::size_t count = std::min(length, contents.size());
    std::memcpy(into, contents.data(), count);
    contents.remove_prefix(count);
    return count;
  });
}

void ReadLog(ViewerState& state, AlarmLogSettings& settings, AlarmDisplay& display) {
  if (state.reading) {
    state.readAgain = true;
    return;
  }
  state.reading = true;
  do {
    state.readAgain = false;
    ReadOnce(state, settings, display);
  } while (state.readAgain);
  state.reading = false;
}

void SelectDay(ViewerState& state, int weekday, int currentYear, AlarmLogSettings& settings,
               AlarmDisplay& display) {
  state.read.currentDay = weekday;
  state.read.referenceYear = currentYear;
  ReadLog(state, settings, display);
  display.SetScrollRange(state.page.t);
  display.SetScrollThumb(state.page.t);
  // A day chosen while this day's read waited for the network manager was read after it: the box
  // shows the day whose file is shown, not the one this call began with.
  display.SelectDayEntry(state.read.currentDay);
}

void StartViewer(ViewerState& state, std::string_view unitParameter, const std::tm& today,
                 AlarmLogSettings& settings, AlarmDisplay& display) {
  state.unitFilter = std::string(unitParameter);
  display.ShowCaption(FilterCaption(state.flags, state.unitFilter));
  state.read.referenceYear = today.tm_year + 1900;
  state.read.currentDay = today.tm_wday;
  ReadLog(state, settings, display);
  display.SelectDayEntry(state.read.currentDay);
}
