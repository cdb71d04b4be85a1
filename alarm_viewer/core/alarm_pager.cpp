#include "alarm_viewer/core/alarm_pager.h"

#include "alarm_viewer/core/alarm_listing.h"
#include "alarm_viewer/core/category_selection.h"

AlarmCategory ShownCategory(const ViewerState& state) {
  return SelectCategory(state.flags).category;
}

void SetUpFirstPage(ViewerState& state, AlarmDisplay& display) {
  const std::int64_t rows = display.RowsPerPage();
  const std::int64_t count = ListingOf(state).Count();
  display.ShowScrollBar(SetUpPage(state.page, count, rows));
  FillListPage(state, display);
  display.SetScrollRange(state.page.t);
  display.SetScrollThumb(state.page.t);
}

void ResizeListPage(ViewerState& state, AlarmDisplay& display) {
  const std::int64_t rows = display.RowsPerPage();
  const std::int64_t count = ListingOf(state).Count();
  display.ShowScrollBar(ResizePage(state.page, count, rows));
  FillListPage(state, display);
  display.SetScrollRange(ScrollMaximum(state.page));
  display.SetScrollThumb(state.page.t);
}

void FillListPage(const ViewerState& state, AlarmDisplay& display) {
  display.ClearList();
  const AlarmListing listing = ListingOf(state);
  const std::int64_t count = listing.Count();
  for (std::int64_t row = 0; row < state.page.p; ++row) {
    const std::int64_t index = state.page.t + row;
    if (index >= count) break;
    display.AddRow(row, listing.Record(index));
  }
}

void ScrollListPage(ViewerState& state, AlarmDisplay& display, int code, std::int64_t position) {
  const std::int64_t count = ListingOf(state).Count();
  ScrollPage(state.page, code, position, count);
  FillListPage(state, display);
  display.SetScrollThumb(state.page.t);
}

bool OnListKey(ViewerState& state, AlarmDisplay& display, PagerKey key, std::int64_t selectedRow) {
  display.SetScrollThumb(state.page.t);
  int code = PagerKeyScrollCode(key);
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

std::int64_t BringRowIntoView(ViewerState& state, AlarmDisplay& display, std::int64_t row) {
  PageState& page = state.page;
  if (row < page.t || row >= page.t + page.p) {
    const std::int64_t count = ListingOf(state).Count();
    int code = kScrollThumbPosition;
    if (row >= page.t + page.p && row < page.t + 2 * page.p) code = kScrollPageDown;
    if (row < page.t && row >= page.t - page.p) code = kScrollPageUp;
    ScrollPage(page, code, row, count);
    // Page Down stops short of the end by design; the row must still be shown.
    if (row >= page.t + page.p) ScrollPage(page, kScrollThumbPosition, row, count);
    FillListPage(state, display);
    display.SetScrollThumb(page.t);
  }
  display.SelectRow(row - page.t);
  return row - page.t;
}

void ListingGrew(ViewerState& state, AlarmDisplay& display, bool atEnd) {
  if (atEnd) {
    SetUpFirstPage(state, display);
    display.SetScrollRange(ScrollMaximum(state.page));
    if (state.page.p > 0) display.SelectRow(state.page.p - 1);
    return;
  }
  ResizeListPage(state, display);
}
