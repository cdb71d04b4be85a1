#include "alarm_viewer/core/alarm_log_read.h"

#include <memory>

#include "alarm_viewer/core/alarm_day_reader.h"
#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/alarm_read_plan.h"
#include "alarm_viewer/core/category_selection.h"
#include "runtime/diag_log.h"

namespace {

// An open file's bytes where they are asked for. A read error ends the file there.
class FileBytes : public DayBytes {
 public:
  explicit FileBytes(platform::RegularFile& file) : m_file(file) {}
  std::size_t ReadAt(char* into, std::size_t offset, std::size_t length) override {
    return m_file.ReadAt(into, offset, length);
  }

 private:
  platform::RegularFile& m_file;
};

void ReadOnce(ViewerState& state, AlarmLogSettings& settings, AlarmDisplay& display,
              platform::RegularFileSource& files) {
  state.store.Reset();
  // A read that keeps nothing sets up no page: the empty page keeps t within 0..max(0, n - p).
  state.page = PageState{};
  display.SelectDayEntry(state.read.currentDay);
  const std::string directory = AlarmLogDirectory(settings.InstallDirectory());
  display.BeginWaitCursor();
  state.read.fileName = AlarmLogFileName(directory, settings.BaseName(), state.read.currentDay);
  // Anything but a missing file is worth a line: the operator sees only an empty list.
  if (!ReadLogFile(state, state.read.fileName, files) &&
      state.read.fileOutcome.refusal != platform::FileRefusal::kMissing)
    LogMessage(1, "alarm log refused: %s", state.read.fileOutcome.reason.c_str());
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

bool ReadLogFile(ViewerState& state, const std::string& path, platform::RegularFileSource& files) {
  // A day has no size limit: the logger writes as many lines as the day brings.
  const std::unique_ptr<platform::RegularFile> file =
      files.Open(path, platform::kNoFileSizeLimit, state.read.fileOutcome);
  if (!file) return false;
  // The threads cut the file by a length that record numbers can count.
  const std::size_t size =
      file->Size() <= AlarmCategoryStore::kRecordLimit ? static_cast<std::size_t>(file->Size()) : 0;
  FileBytes bytes(*file);
  ReadDayInto(state, bytes, kAlarmLogReadBlock,
              ReadChunkStarts(size, ReadThreadCount(size, UsableProcessors()), kReadChunkAlignment),
              size);
  // What was read before the error stays shown; the outcome tells that the day is cut short.
  if (file->Failed())
    state.read.fileOutcome = {
        platform::FileRefusal::kUnreadable,
        path + ": cannot be read (a read error; the lines before it are shown)"};
  return true;
}

void ReadLogContents(ViewerState& state, std::string_view contents, std::size_t blockSize,
                     std::size_t threads) {
  MemoryDayBytes bytes(contents);
  ReadDayInto(state, bytes, blockSize, ReadChunkStarts(contents.size(), threads, 1),
              contents.size());
}

void ReadLog(ViewerState& state, AlarmLogSettings& settings, AlarmDisplay& display,
             platform::RegularFileSource& files) {
  if (state.reading) {
    state.readAgain = true;
    return;
  }
  state.reading = true;
  do {
    state.readAgain = false;
    ReadOnce(state, settings, display, files);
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
