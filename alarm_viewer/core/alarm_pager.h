#pragma once
// The paged list over a display: page set-up, filling one page, the scroll notifications and the
// list's item-change notification. Each call costs the rows of one page, never the whole category.
// The shown category is always the one that the current level flags select.

#include <cstdint>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/viewer_state.h"

// The category the current flags select.
AlarmCategory ShownCategory(const ViewerState& state);

// Page set-up: rows per page from the display, the first page (the last records of the category),
// the scroll bar shown or hidden, the page filled, range 0..t and the thumb at t. The count label
// is left to the caller.
void SetUpFirstPage(ViewerState& state, AlarmDisplay& display);

// The list's size changed: rows per page from the display again, the first shown record kept
// (ResizePage), the page refilled, the scroll bar shown or hidden, its range and thumb set.
void ResizeListPage(ViewerState& state, AlarmDisplay& display);

// Empties the list and shows records t .. t + p - 1 of the shown category, as far as it goes.
void FillListPage(const ViewerState& state, AlarmDisplay& display);

// A vertical-scroll notification (from the scroll bar or sent for a paging key): applies the code,
// refills the page and puts the thumb at t. Labels do not change.
void ScrollListPage(ViewerState& state, AlarmDisplay& display, int code, std::int64_t position);

// A key-down in the list (which also handles the key itself): the thumb goes to t, then a paging
// key, or an arrow at the edge of the page, scrolls. selectedRow is the list's selected row (-1 for
// none). True when the page scrolled.
bool OnListKey(ViewerState& state, AlarmDisplay& display, PagerKey key, std::int64_t selectedRow);

// Any change of a row's state or text: range 0..max(0, n - p), thumb at t.
void OnListItemChanged(const ViewerState& state, AlarmDisplay& display);
