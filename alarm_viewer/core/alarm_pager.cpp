/*
 * Drives the paged list from the page state, where t is the first shown record and p the rows per
 * page. Set-up, resizing and scrolling first update that state, then refill the rows from the
 * store, and last move the scroll bar to match. The category is worked out from the flags on each
 * call, so nothing here remembers it.
 */
#include "alarm_viewer/core/alarm_pager.h"

#include "alarm_viewer/core/category_selection.h"

AlarmCategory ShownCategory(const ViewerState& state) {
  return SelectCategory(state.flags).category;
}

void SetUpFirstPage(ViewerState& state, AlarmDisplay& display) {
  const std::int64_t rows = display.RowsPerPage();
  const auto count = static_cast<std::int64_t>(state.store.Count(ShownCategory(state)));
  display.ShowScrollBar(SetUpPage(state.page, count, rows));
  FillListPage(state, display);
  // The first page shows the category's last records, so t is already the furthest scroll position
  // and serves as the range too.
  display.SetScrollRange(state.page.t);
  display.SetScrollThumb(state.page.t);
}

void ResizeListPage(ViewerState& state, AlarmDisplay& display) {
  const std::int64_t rows = display.RowsPerPage();
  const auto count = static_cast<std::int64_t>(state.store.Count(ShownCategory(state)));
  display.ShowScrollBar(ResizePage(state.page, count, rows));
  FillListPage(state, display);
  // Resizing keeps the first shown record, so t can lie below the maximum: 100 records, 20 rows
  // and t at 30 give range 80 and thumb 30.
  display.SetScrollRange(ScrollMaximum(state.page));
  display.SetScrollThumb(state.page.t);
}

void FillListPage(const ViewerState& state, AlarmDisplay& display) {
  display.ClearList();
  const AlarmCategory category = ShownCategory(state);
  const auto count = static_cast<std::int64_t>(state.store.Count(category));
  for (std::int64_t row = 0; row < state.page.p; ++row) {
    const std::int64_t index = state.page.t + row;
    // A category shorter than the page ends the fill early: 5 records on a page of 20 add 5 rows.
    if (index >= count) break;
    display.AddRow(row, state.store.Record(category, static_cast<std::size_t>(index)));
  }
}

void ScrollListPage(ViewerState& state, AlarmDisplay& display, int code, std::int64_t position) {
  const auto count = static_cast<std::int64_t>(state.store.Count(ShownCategory(state)));
  ScrollPage(state.page, code, position, count);
  FillListPage(state, display);
  display.SetScrollThumb(state.page.t);
}

bool OnListKey(ViewerState& state, AlarmDisplay& display, PagerKey key, std::int64_t selectedRow) {
  display.SetScrollThumb(state.page.t);
  int code = PagerKeyScrollCode(key);
  // An arrow scrolls only at the page's edge, so its code depends on the selected row; a negative
  // code means no scroll.
  if (key == PagerKey::Up || key == PagerKey::Down)
    code = ArrowScrollCode(key, selectedRow, state.page);
  if (code < 0) return false;
  ScrollListPage(state, display, code, 0);
  return true;
}

void OnListItemChanged(const ViewerState& state, AlarmDisplay& display) {
  display.SetScrollRange(ScrollMaximum(state.page));
  display.SetScrollThumb(state.page.t);
}
