#pragma once
// The pager's arithmetic over the selected category, without any control.
//
// n: records in the selected category; f: rows the list can show completely; p: rows per page,
// min(f, n), fixed at page set-up; t: the first shown record, 0 <= t <= max(0, n - p) after every
// set-up and scroll; bottom: t + p. The scroll bar's range is 0..max(0, n - p) with the thumb at t.
// Every operation costs a constant, whatever the size of the category.

#include <cstdint>
#include <string>

struct PageState {
  std::int64_t n = 0;
  std::int64_t f = 0;
  std::int64_t p = 0;
  std::int64_t t = 0;
  std::int64_t bottom = 0;
};

// The platform's vertical scroll codes.
enum ScrollCode : int {
  kScrollLineUp = 0,
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEnd = 8,
};

// Page set-up for a category of `count` records and a list that shows `rowsPerPage` rows: a
// category smaller than the list gets one page from its start, otherwise the last full page
// (the records nearest the end of the file). True when the scroll bar is to be shown (count >=
// rows and count > 0). A negative row count counts as 0.
bool SetUpPage(PageState& page, std::int64_t count, std::int64_t rowsPerPage);

// The list now shows `rowsPerPage` rows (the window was resized): p becomes min(f, n) for the
// category's `count` now, t stays unless the page would then run past the category's end, where the
// page ends at its last record. True when the scroll bar is to be shown, as for SetUpPage.
bool ResizePage(PageState& page, std::int64_t count, std::int64_t rowsPerPage);

// Applies a scroll code to t, with `count` the selected category's count now (it may have changed
// since set-up while p did not), then clamps t into 0..max(0, count - p) and sets bottom.
// `position` is the thumb position that code 4 carries. Unknown codes leave t where it is.
void ScrollPage(PageState& page, int code, std::int64_t position, std::int64_t count);

// The highest first record: max(0, n - p).
std::int64_t ScrollMaximum(const PageState& page);

// The keys that page the list; any other key gives -1.
enum class PagerKey { PageUp, PageDown, Home, End, Up, Down, Other };
int PagerKeyScrollCode(PagerKey key);

// The arrow keys follow the selected row: at the top row, Up scrolls one line up; at the bottom row
// of a page, Down scrolls one line down; elsewhere the list moves its selection itself (-1).
int ArrowScrollCode(PagerKey key, std::int64_t selectedRow, const PageState& page);

// "%d  Alarms", two blanks.
std::string CountLabelText(std::int64_t count);
