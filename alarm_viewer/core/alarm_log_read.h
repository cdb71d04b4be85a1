#pragma once
// ReadLog: reads the current day's alarm log into the store and shows its first page, and the
// operations that read again (a day choice, start-up). All run on the user-interface thread.
//
// The two settings requests come first and may run the message loop; a read asked for meanwhile
// (a click on Refresh, a day choice) is not started inside the running one but runs once it has
// finished, so the store is never filled by two reads at once.

#include <cstddef>
#include <ctime>
#include <string_view>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/alarm_log_settings.h"
#include "alarm_viewer/core/viewer_state.h"
#include "platform/regular_file.h"

// Empties the store; selects the day's entry; builds the path (installation directory first, then
// the base name, under the wait cursor); reads the file, taking the date from its first line and
// passing every line but the "Log Opened" markers to the store under the unit filter; sets up the
// first page (or hides the scroll bar when nothing was accepted); shows the count and date labels.
// A file that cannot be opened gives an empty list, a hidden scroll bar and "0  Alarms", and leaves
// the date text as it was. Only a regular file is read (a FIFO, device, socket or directory is
// refused without waiting or reading); state.read.fileOutcome says why a file was not read, and a
// refusal other than a missing file goes to the diagnostic log.
void ReadLog(ViewerState& state, AlarmLogSettings& settings, AlarmDisplay& display,
             platform::RegularFileSource& files = platform::SystemFiles());

// The operator chose a day: it becomes the current day, the reference year becomes currentYear,
// the file is read, the thumb goes to t and the day box shows the day again.
void SelectDay(ViewerState& state, int weekday, int currentYear, AlarmLogSettings& settings,
               AlarmDisplay& display);

// Start-up: the unit filter from the command line, its caption, today's weekday and year from
// `today` (local time), the first read.
void StartViewer(ViewerState& state, std::string_view unitParameter, const std::tm& today,
                 AlarmLogSettings& settings, AlarmDisplay& display);

// Fills the store from the file at path (dates and markers as ReadLog does them) without any
// display; false when the file is refused (state.read.fileOutcome says why). ReadLog's reading
// step, apart for measurement.
bool ReadLogFile(ViewerState& state, const std::string& path,
                 platform::RegularFileSource& files = platform::SystemFiles());

// Large enough that a read costs few system calls, small enough that the scan finds the block
// still in the cache.
constexpr std::size_t kAlarmLogReadBlock = std::size_t{256} << 10;

// The same over a file's contents held in memory, read in blocks of blockSize bytes (a file's by
// default) by `threads` threads at once, each given a stretch of about the same length, for the
// tests and the fuzz target. (A file is read by as many threads as its length is worth.)
void ReadLogContents(ViewerState& state, std::string_view contents,
                     std::size_t blockSize = kAlarmLogReadBlock, std::size_t threads = 1);
