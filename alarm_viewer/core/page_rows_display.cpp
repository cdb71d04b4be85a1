/*
 * Relays display calls to an optional target and mirrors the listed rows in m_rows. ClearList and
 * AddRow update the mirror before they call the target, so Row and RowCount already agree with the
 * change while the target handles it.
 */
#include "alarm_viewer/core/page_rows_display.h"

std::optional<AlarmRecord> PageRowsDisplay::Row(std::int64_t row) const {
  // Checked while still signed, as a negative row would turn into a huge index in the cast.
  if (row < 0 || row >= RowCount()) return std::nullopt;
  return m_rows[static_cast<std::size_t>(row)];
}

void PageRowsDisplay::SelectDayEntry(int weekday) {
  if (m_target != nullptr) m_target->SelectDayEntry(weekday);
}

void PageRowsDisplay::ClearList() {
  m_rows.clear();
  if (m_target != nullptr) m_target->ClearList();
}

// The page ends at the row added last: adding row 3 to a page of five drops the old rows 3 and 4.
// The row must not be negative.
void PageRowsDisplay::AddRow(std::int64_t row, const AlarmRecord& record) {
  // Rows come in order from 0; one out of order would make the kept page disagree with the list.
  m_rows.resize(static_cast<std::size_t>(row));
  m_rows.push_back(record);
  if (m_target != nullptr) m_target->AddRow(row, record);
}

// SetUpPage and ResizePage accept the 0 given without a target and make an empty page of it.
std::int64_t PageRowsDisplay::RowsPerPage() {
  return m_target != nullptr ? m_target->RowsPerPage() : 0;
}

// Scroll, label and cursor calls are not kept, so a target set later learns nothing of earlier
// ones.
void PageRowsDisplay::ShowScrollBar(bool visible) {
  if (m_target != nullptr) m_target->ShowScrollBar(visible);
}

void PageRowsDisplay::SetScrollRange(std::int64_t maximum) {
  if (m_target != nullptr) m_target->SetScrollRange(maximum);
}

void PageRowsDisplay::SetScrollThumb(std::int64_t position) {
  if (m_target != nullptr) m_target->SetScrollThumb(position);
}

void PageRowsDisplay::ShowCountLabel(std::string_view text) {
  if (m_target != nullptr) m_target->ShowCountLabel(text);
}

void PageRowsDisplay::ShowDateLabel(std::string_view text) {
  if (m_target != nullptr) m_target->ShowDateLabel(text);
}

void PageRowsDisplay::ShowCaption(std::string_view text) {
  if (m_target != nullptr) m_target->ShowCaption(text);
}

// The target should stay the same until EndWaitCursor, which goes to whichever is set by then.
void PageRowsDisplay::BeginWaitCursor() {
  if (m_target != nullptr) m_target->BeginWaitCursor();
}

void PageRowsDisplay::EndWaitCursor() {
  if (m_target != nullptr) m_target->EndWaitCursor();
}

void PageRowsDisplay::ShowReadStatus(std::string_view text) {
  if (m_target != nullptr) m_target->ShowReadStatus(text);
}
