/*
 * Checks the paging arithmetic: the page that SetUpPage starts with, and how scroll codes and keys
 * move it from there. Walk feeds ScrollPage a chain of codes in which each step starts from the
 * state the last one left. After a set-up and after each step of a walk, bottom must equal t + p.
 */
#include "alarm_viewer/core/page_state.h"

#include <gtest/gtest.h>

namespace {

struct SetUpCase {
  std::int64_t n, f;
  std::int64_t p, t;
  bool scrollBar;
};

// In these rows p is the smaller of n and f, with a negative f taken as 0, and t is n - p: 21 and
// 20 give p 20 and t 1. The scroll bar is already wanted when n equals f, as for 20 and 20, but
// not for 0 and 0.
const SetUpCase kSetUpCases[] = {
    {100, 20, 20, 80, true}, {20, 20, 20, 0, true}, {7, 20, 7, 0, false}, {0, 20, 0, 0, false},
    {0, 0, 0, 0, false},     {21, 20, 20, 1, true}, {5, 0, 0, 5, true},   {5, -3, 0, 5, true},
};

TEST(PageStateTest, SetUpShowsTheLastPage) {
  for (const SetUpCase& c : kSetUpCases) {
    PageState page;
    EXPECT_EQ(SetUpPage(page, c.n, c.f), c.scrollBar) << "N " << c.n << " F " << c.f;
    EXPECT_EQ(page.p, c.p) << "N " << c.n << " F " << c.f;
    EXPECT_EQ(page.t, c.t) << "N " << c.n << " F " << c.f;
    EXPECT_EQ(page.bottom, c.t + c.p);
    EXPECT_EQ(ScrollMaximum(page), c.n - c.p < 0 ? 0 : c.n - c.p);
  }
}

// One step of a walk: the code (and thumb position) applied to the state left by the step before.
struct Step {
  int code;
  std::int64_t position;
  std::int64_t t;
};

// Overrides t after the set-up so that a walk can start anywhere, even past the last page. Bottom
// is not adjusted with it, so the check after each step requires ScrollPage to bring it back to t
// + p.
void Walk(std::int64_t n, std::int64_t f, std::int64_t startT, const std::vector<Step>& steps) {
  PageState page;
  SetUpPage(page, n, f);
  page.t = startT;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ScrollPage(page, steps[i].code, steps[i].position, n);
    EXPECT_EQ(page.t, steps[i].t) << "N " << n << " step " << i << " code " << steps[i].code;
    EXPECT_EQ(page.bottom, page.t + page.p);
  }
}

// The greatest t here is 100 - 20 = 80, so a thumb position of 95 gives 80 and one of -4 gives 0.
// Thumb track, scroll end and the unknown code 42 leave t alone, whatever position they carry.
TEST(PageStateTest, HundredRecordsTwentyRows) {
  Walk(100, 20, 80,
       {{kScrollPageUp, 0, 60},
        {kScrollPageUp, 0, 40},
        {kScrollPageUp, 0, 20},
        {kScrollPageUp, 0, 0},
        {kScrollPageUp, 0, 0},
        {kScrollLineUp, 0, 0},
        {kScrollLineDown, 0, 1},
        {kScrollPageDown, 0, 21},
        {kScrollBottom, 0, 80},
        {kScrollLineDown, 0, 80},
        {kScrollPageDown, 0, 80},
        {kScrollTop, 0, 0},
        {kScrollThumbPosition, 95, 80},
        {kScrollThumbPosition, 37, 37},
        {kScrollThumbPosition, -4, 0},
        {kScrollThumbTrack, 10, 0},
        {kScrollEnd, 50, 0},
        {42, 50, 0}});
  // Page down from 75: 95 would run past the end; the clamp brings it to the last page.
  Walk(100, 20, 75, {{kScrollPageDown, 0, 80}});
  // Page down is refused when a whole page does not lie ahead.
  Walk(100, 20, 85, {{kScrollPageDown, 0, 80}});
}

// With n no greater than f the greatest t is 0, so none of the codes 0 to 9 may move it, not even
// a thumb position of 5.
TEST(PageStateTest, SmallAndEmptyCategoriesStayAtTheTop) {
  for (int code = 0; code <= 9; ++code) {
    Walk(20, 20, 0, {{code, 5, 0}});
    Walk(7, 20, 0, {{code, 5, 0}});
    Walk(0, 20, 0, {{code, 5, 0}});
  }
}

TEST(PageStateTest, CategoryChangedUnderTheSamePageSizeIsClamped) {
  PageState page;
  SetUpPage(page, 100, 20);  // p 20, t 80
  // Here n drops from 100 to 30 while p stays 20, so t is held to 30 - 20 = 10. With n at 5 the
  // difference would be -15, and t stops at 0.
  ScrollPage(page, kScrollPageDown, 0, 30);
  EXPECT_EQ(page.t, 10);
  EXPECT_EQ(page.n, 30);
  ScrollPage(page, kScrollLineDown, 0, 5);
  EXPECT_EQ(page.t, 0);
  EXPECT_EQ(ScrollMaximum(page), 0);
}

TEST(PageStateTest, PagingKeys) {
  EXPECT_EQ(PagerKeyScrollCode(PagerKey::PageUp), kScrollPageUp);
  EXPECT_EQ(PagerKeyScrollCode(PagerKey::PageDown), kScrollPageDown);
  EXPECT_EQ(PagerKeyScrollCode(PagerKey::Home), kScrollTop);
  EXPECT_EQ(PagerKeyScrollCode(PagerKey::End), kScrollBottom);
  EXPECT_EQ(PagerKeyScrollCode(PagerKey::Other), -1);

  PageState page;
  SetUpPage(page, 100, 20);
  // An arrow key scrolls only from the edge row in its direction: row 0 for Up, row 19 of 20 for
  // Down. Elsewhere -1 means no scrolling.
  EXPECT_EQ(ArrowScrollCode(PagerKey::Up, 0, page), kScrollLineUp);
  EXPECT_EQ(ArrowScrollCode(PagerKey::Up, 5, page), -1);
  EXPECT_EQ(ArrowScrollCode(PagerKey::Down, 19, page), kScrollLineDown);
  EXPECT_EQ(ArrowScrollCode(PagerKey::Down, 18, page), -1);
  // No selection (row -1) scrolls up from the top like row 0.
  EXPECT_EQ(ArrowScrollCode(PagerKey::Up, -1, page), kScrollLineUp);
}

TEST(PageStateTest, CountLabelHasTwoBlanks) {
  EXPECT_EQ(CountLabelText(0), "0  Alarms");
  EXPECT_EQ(CountLabelText(37), "37  Alarms");
}

}  // namespace
