#pragma once
// What the viewer's core shows: the window implements this, tests record it. A method added later
// has a default that does nothing, so that a display written before it still compiles. The core
// calls it only from the user-interface thread. Records passed to AddRow are views that are valid
// during the call only (the store frees them at its next read), so a display copies what it keeps.

#include <cstdint>
#include <string_view>

#include "alarm_viewer/core/alarm_record.h"

class AlarmDisplay {
 public:
  virtual ~AlarmDisplay() = default;

  // The day box's entry for weekday 0..6.
  virtual void SelectDayEntry(int weekday) = 0;

  // The list control: remove every row; put a record in row `row` (rows come in order from 0).
  virtual void ClearList() = 0;
  virtual void AddRow(std::int64_t row, const AlarmRecord& record) = 0;
  // How many rows the list shows completely.
  virtual std::int64_t RowsPerPage() = 0;

  // The pager's scroll bar: shown or hidden, its range 0..maximum, the thumb.
  virtual void ShowScrollBar(bool visible) = 0;
  virtual void SetScrollRange(std::int64_t maximum) = 0;
  virtual void SetScrollThumb(std::int64_t position) = 0;

  // The labels: the count label (made visible), the date label, the info label's filter caption.
  virtual void ShowCountLabel(std::string_view text) = 0;
  virtual void ShowDateLabel(std::string_view text) = 0;
  virtual void ShowCaption(std::string_view text) = 0;

  // Bracket a read; they come in pairs.
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;

  // The status line: what the last read found (its file, the alarms listed of those read and how
  // long it took, or why the day's file could not be read). A display without one ignores it.
  virtual void ShowReadStatus(std::string_view /*text*/) {}
};
