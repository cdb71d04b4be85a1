#pragma once
// PageRowsDisplay: stands between the core's operations and the window. It passes every call on
// to the display it is given and keeps the records of the page the list shows now, so that the
// operator can copy or read a row whole after the list has cut its text. The kept records are
// views into the store: valid until the store's next Reset, which a read does before it clears
// the list, so nobody may ask for them while a read is under way.

#include <cstdint>
#include <optional>
#include <vector>

#include "alarm_viewer/core/alarm_display.h"

class PageRowsDisplay : public AlarmDisplay {
 public:
  // Without a display every call is taken and only the rows are kept.
  void SetTarget(AlarmDisplay* target) { m_target = target; }

  // Row `row` of the shown page; nothing for a row the page does not hold.
  std::optional<AlarmRecord> Row(std::int64_t row) const;
  std::int64_t RowCount() const { return static_cast<std::int64_t>(m_rows.size()); }

  void SelectDayEntry(int weekday) override;
  void ClearList() override;
  void AddRow(std::int64_t row, const AlarmRecord& record) override;
  std::int64_t RowsPerPage() override;
  void ShowScrollBar(bool visible) override;
  void SetScrollRange(std::int64_t maximum) override;
  void SetScrollThumb(std::int64_t position) override;
  void ShowCountLabel(std::string_view text) override;
  void ShowDateLabel(std::string_view text) override;
  void ShowCaption(std::string_view text) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void ShowReadStatus(std::string_view text) override;

 private:
  AlarmDisplay* m_target = nullptr;
  std::vector<AlarmRecord> m_rows;
};
