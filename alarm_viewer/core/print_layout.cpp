/*
 * PageEstimate and LinesOfPage both divide by LinesPerPage, so the page count and the line ranges
 * agree.
 */
#include "alarm_viewer/core/print_layout.h"

#include <algorithm>
#include <limits>

#include "platform/mul_div.h"

int PrintFontPixelHeight(int horizontalDpi) {
  // At 600 dots per inch this is 120 * 600 / 720 = 100 pixels.
  return platform::MulDiv(120, horizontalDpi, 720);
}

int PrintableHeight(int physicalPageHeight, int physicalTopOffset) {
  return physicalPageHeight - 2 * physicalTopOffset;
}

std::int64_t LinesPerPage(int printableHeight, int lineHeight) {
  if (lineHeight <= 0) return 1;
  return std::max<std::int64_t>(1, printableHeight / lineHeight);
}

std::int64_t PageEstimate(std::int64_t lineCount, int printableHeight, int lineHeight) {
  if (lineCount <= 0) return 0;
  const std::int64_t perPage = LinesPerPage(printableHeight, lineHeight);
  // Rounds up: 130 lines at 60 a page give 189 / 60 = 3 pages.
  return (lineCount + perPage - 1) / perPage;
}

PageLines LinesOfPage(std::int64_t page, std::int64_t lineCount, int printableHeight,
                      int lineHeight) {
  if (page < 1 || lineCount <= 0) return {};
  const std::int64_t perPage = LinesPerPage(printableHeight, lineHeight);
  // A page far beyond the end must not overflow the product.
  if (page - 1 >= (lineCount + perPage - 1) / perPage) return {lineCount, lineCount};
  const std::int64_t first = (page - 1) * perPage;
  // The last page may be short: page 3 of 130 lines at 60 a page is [120, 130).
  return {first, std::min(lineCount, first + perPage)};
}
