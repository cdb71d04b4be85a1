/*
 * Checks the arithmetic that divides export lines among printed pages. One table of line counts
 * and heights drives LinesPerPage, PageEstimate and LinesOfPage together, so the estimate must
 * agree with the pages laid out. The other tests cover the print font's pixel height, page numbers
 * outside the job and the printable height.
 */
#include "alarm_viewer/core/print_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Twelve points are a sixth of an inch, so the height is the resolution divided by 6: 300 gives
// 50.
TEST(PrintLayoutTest, PrintFontScalesTwelvePointsWithTheHorizontalResolution) {
  EXPECT_EQ(PrintFontPixelHeight(300), 50);
  EXPECT_EQ(PrintFontPixelHeight(600), 100);
  EXPECT_EQ(PrintFontPixelHeight(96), 16);
  EXPECT_EQ(PrintFontPixelHeight(100), 17);  // 16.67 rounds up
}

struct LayoutCase {
  std::int64_t lines;
  int printableHeight, lineHeight;
  std::int64_t perPage, pages;
};

// In the last row 3508 / 59 leaves 59 whole lines a page, and 1000000 / 59 = 16949.2 rounds up to
// 16950 pages.
const LayoutCase kLayoutCases[] = {
    // 6400 bytes of 64-byte lines, h 50, H 3000: two pages of 60 and 40 lines.
    {100, 3000, 50, 60, 2},
    // h does not divide H: 42 whole lines, the 43rd would reach below the page.
    {100, 3000, 70, 42, 3},
    {84, 3000, 70, 42, 2},
    {85, 3000, 70, 42, 3},
    {0, 3000, 50, 60, 0},
    {1, 3000, 50, 60, 1},
    {60, 3000, 50, 60, 1},
    {61, 3000, 50, 60, 2},
    // A line taller than the page, or no height at all: one line a page rather than none.
    {3, 40, 50, 1, 3},
    {3, 3000, 0, 1, 3},
    {1000000, 3508, 59, 59, 16950},
};

TEST(PrintLayoutTest, EveryLineIsOnExactlyOnePageOfWholeLines) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(testing::Message()
                 << c.lines << " lines, H " << c.printableHeight << ", h " << c.lineHeight);
    EXPECT_EQ(LinesPerPage(c.printableHeight, c.lineHeight), c.perPage);
    EXPECT_EQ(PageEstimate(c.lines, c.printableHeight, c.lineHeight), c.pages);
    // Each page must start where the one before ended, so a lost or repeated line shows up here.
    std::int64_t next = 0;
    for (std::int64_t page = 1; page <= c.pages; ++page) {
      const PageLines lines = LinesOfPage(page, c.lines, c.printableHeight, c.lineHeight);
      EXPECT_EQ(lines.first, next) << "page " << page;
      EXPECT_GT(lines.end, lines.first) << "page " << page << " is blank";
      EXPECT_LE(lines.end - lines.first, c.perPage);
      if (c.lineHeight > 0 && c.perPage > 1) {
        EXPECT_LE((lines.end - lines.first) * c.lineHeight, c.printableHeight);
      }
      next = lines.end;
    }
    EXPECT_EQ(next, c.lines);
    const PageLines beyond = LinesOfPage(c.pages + 1, c.lines, c.printableHeight, c.lineHeight);
    EXPECT_EQ(beyond.first, beyond.end);
  }
}

TEST(PrintLayoutTest, SecondPageOfTheWorkedJobStartsAtLineSixty) {
  const PageLines second = LinesOfPage(2, 100, 3000, 50);
  EXPECT_EQ(second.first, 60);
  EXPECT_EQ(second.end, 100);
  EXPECT_EQ(LinesOfPage(0, 100, 3000, 50).end, 0);
  // The largest page number must give the line count, 100, and not overflow when it is multiplied
  // by the lines per page.
  EXPECT_EQ(LinesOfPage(std::numeric_limits<std::int64_t>::max(), 100, 3000, 50).first, 100);
}

TEST(PrintLayoutTest, PrintableHeightLeavesTheTopOffsetAboveAndBelow) {
  EXPECT_EQ(PrintableHeight(3508, 0), 3508);
  EXPECT_EQ(PrintableHeight(3300, 50), 3200);
}

}  // namespace
