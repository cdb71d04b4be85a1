#include "alarm_viewer/core/alarm_log_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "alarm_viewer/core/alarm_day_reader.h"
#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/alarm_read_plan.h"
#include "alarm_viewer/core/category_selection.h"

namespace {

// Opens a file to read, refusing directories; -1 when it cannot be read.
int OpenForReading(const std::string& path, struct stat& status) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A file's bytes: a regular file's where they are asked for, anything else's (a pipe) in order.
// A read error ends the file there.
class FileBytes : public DayBytes {
 public:
  FileBytes(int fd, bool seekable) : m_fd(fd), m_seekable(seekable) {}
  std::size_t ReadAt(char* into, std::size_t offset, std::size_t length) override {
    std::size_t filled = 0;
    while (filled < length) {
      const ssize_t got = m_seekable ? ::pread(m_fd, into + filled, length - filled,
                                               static_cast<off_t>(offset + filled))
                                     : ::read(m_fd, into + filled, length - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  }

 private:
  int m_fd;
  bool m_seekable;
};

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
  struct stat status {};
  const int fd = OpenForReading(path, status);
  if (fd < 0) return false;
  const bool regular = S_ISREG(status.st_mode);
  // The threads cut the file by a length that record numbers can count.
  const std::size_t size =
      regular && static_cast<std::uintmax_t>(status.st_size) <= AlarmCategoryStore::kRecordLimit
          ? static_cast<std::size_t>(status.st_size)
          : 0;
  FileBytes bytes(fd, regular);
  ReadDayInto(state, bytes, kAlarmLogReadBlock,
              ReadChunkStarts(size, ReadThreadCount(size, UsableProcessors()), kReadChunkAlignment),
              size);
  ::close(fd);
  return true;
}

void ReadLogContents(ViewerState& state, std::string_view contents, std::size_t blockSize,
                     std::size_t threads) {
  MemoryDayBytes bytes(contents);
  ReadDayInto(state, bytes, blockSize, ReadChunkStarts(contents.size(), threads, 1),
              contents.size());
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
