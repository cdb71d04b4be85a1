/*
 * Works out which stretch of a category the list shows, in a PageState that the caller owns.
 * SetUpPage must come before scrolling, because ScrollPage uses the stored p and never recomputes
 * it; ResizePage is the way to change p and keep the place. The key functions yield codes for
 * ScrollPage, where their -1 moves nothing.
 */
#include "alarm_viewer/core/page_state.h"

#include <algorithm>

// With 100 records and 20 rows, t is 80 and bottom 100; with 5 records, t is 0, bottom 5 and no
// bar is shown.
bool SetUpPage(PageState& page, std::int64_t count, std::int64_t rowsPerPage) {
  page.n = std::max<std::int64_t>(count, 0);
  page.f = std::max<std::int64_t>(rowsPerPage, 0);
  if (page.n < page.f) {
    page.p = page.n;
    page.t = 0;
  } else {
    page.p = page.f;
    page.t = page.n - page.f;
  }
  page.bottom = page.t + page.p;
  return page.n >= page.f && page.n > 0;
}

bool ResizePage(PageState& page, std::int64_t count, std::int64_t rowsPerPage) {
  page.n = std::max<std::int64_t>(count, 0);
  page.f = std::max<std::int64_t>(rowsPerPage, 0);
  page.p = std::min(page.f, page.n);
  // p is at most n, so the upper bound cannot fall below 0, as clamp requires. Growing from 20 to
  // 30 rows at t = 80 of 100 moves t to 70.
  page.t = std::clamp<std::int64_t>(page.t, 0, page.n - page.p);
  page.bottom = page.t + page.p;
  return page.n >= page.f && page.n > 0;
}

void ScrollPage(PageState& page, int code, std::int64_t position, std::int64_t count) {
  page.n = std::max<std::int64_t>(count, 0);
  const std::int64_t n = page.n;
  const std::int64_t p = page.p;
  std::int64_t t = page.t;
  switch (code) {
    case kScrollLineUp:
      t -= 1;
      break;
    case kScrollLineDown:
      t += 1;
      break;
    case kScrollPageUp:
      t -= p;
      break;
    case kScrollPageDown:
      // Moves only if records follow the page; an overshoot is pulled back below, so t = 70 with p
      // = 20 of 100 goes to 90 and then 80.
      if (t + p < n) t += p;
      break;
    case kScrollThumbPosition:
      t = position;
      break;
    case kScrollTop:
      t = 0;
      break;
    case kScrollBottom:
      t = n - p;
      break;
    default:  // thumb track, end scroll and others
      break;
  }
  // The end is applied before the start: if the count has dropped below p, n - p is negative and
  // the next test brings t to 0.
  if (n - t < p) t = n - p;
  if (t < 0) t = 0;
  page.t = t;
  page.bottom = t + p;
}

std::int64_t ScrollMaximum(const PageState& page) {
  return std::max<std::int64_t>(0, page.n - page.p);
}

int PagerKeyScrollCode(PagerKey key) {
  switch (key) {
    case PagerKey::PageUp:
      return kScrollPageUp;
    case PagerKey::PageDown:
      return kScrollPageDown;
    case PagerKey::Home:
      return kScrollTop;
    case PagerKey::End:
      return kScrollBottom;
    default:
      return -1;
  }
}

// Rows count from 0 within the page, and a selected row of -1 is treated like the top row for Up.
int ArrowScrollCode(PagerKey key, std::int64_t selectedRow, const PageState& page) {
  if (key == PagerKey::Up && selectedRow <= 0) return kScrollLineUp;
  if (key == PagerKey::Down && selectedRow >= page.p - 1) return kScrollLineDown;
  return -1;
}

std::string CountLabelText(std::int64_t count) {
  return std::to_string(count) + "  Alarms";
}
