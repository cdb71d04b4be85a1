#pragma once
// The arithmetic of a printout of the export file, apart from any printer: the platform's MulDiv,
// the print font's pixel height, how many whole lines a page holds, how many pages a file of n
// lines needs and which lines each page draws.
//
// H is the printable height and h the print font's line height, both in the printer's device
// units. A page holds floor(H / h) lines, all of them whole: page p (from 1) draws the lines
// (p - 1) * floor(H / h) up to the next page's first one, so every line is on exactly one page and
// the estimate is the number of pages drawn. A page holds at least one line: a line taller than
// the page is drawn on a page of its own rather than lost.

#include <cstdint>

// The print font's cell height in pixels: its 12 points (120 tenths) scaled with the printer's
// horizontal resolution in dots per inch.
int PrintFontPixelHeight(int horizontalDpi);

// The height left for lines: the page less a top offset above and the same again below.
int PrintableHeight(int physicalPageHeight, int physicalTopOffset);

// floor(H / h), at least 1.
std::int64_t LinesPerPage(int printableHeight, int lineHeight);

// Pages needed for lineCount lines; 0 for none.
std::int64_t PageEstimate(std::int64_t lineCount, int printableHeight, int lineHeight);

// The lines [first, end) that page `page` (from 1) draws of a file of lineCount lines; empty for a
// page beyond the last.
struct PageLines {
  std::int64_t first = 0;
  std::int64_t end = 0;
};
PageLines LinesOfPage(std::int64_t page, std::int64_t lineCount, int printableHeight,
                      int lineHeight);
