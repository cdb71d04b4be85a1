#include "alarm_viewer/core/alarm_log_read.h"

#include <array>
#include <span>

#include "alarm_viewer/core/alarm_line_scan.h"
#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/category_selection.h"
#include "alarm_viewer/core/log_date.h"
#include "alarm_viewer/core/log_line_reader.h"

namespace {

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

namespace {

void ReadLines(ViewerState& state, LogLineReader& reader) {
  bool first = true;
  std::array<ScannedLine, 256> lines;
  reader.ForEachBlock([&](std::string_view& unread, bool atEnd) {
    while (const std::size_t count = ScanAlarmLines(unread, atEnd, lines.data(), lines.size())) {
      for (const ScannedLine& scanned : std::span(lines.data(), count)) {
        if (first) {
          first = false;
          const LogDate date = ParseLogDate(scanned.line, state.read.referenceYear);
          state.read.referenceYear = date.year;
          state.read.dateText = FormatLogDate(date);
        }
        if (!scanned.marker) state.store.Add(scanned.line, scanned.keywordBits, state.unitFilter);
      }
    }
  });
}

}  // namespace

bool ReadLogFile(ViewerState& state, const std::string& path) {
  LogLineReader reader;
  if (!reader.Open(path)) return false;
  ReadLines(state, reader);
  return true;
}

void ReadLogContents(ViewerState& state, std::string_view contents, std::size_t blockSize) {
  LogLineReader reader;
  reader.OpenBuffer(contents, blockSize);
  ReadLines(state, reader);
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
  display.SelectDayEntry(weekday);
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
