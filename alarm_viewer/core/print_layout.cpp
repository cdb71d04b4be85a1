#include "alarm_viewer/core/print_layout.h"

#include <algorithm>
#include <limits>

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(a) * b;
  std::int64_t divisor = c;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Integer division truncates toward zero, so half the divisor moves the result away from zero
  // on the product's side.
  const std::int64_t half = divisor / 2;
  const std::int64_t rounded = (product >= 0 ? product + half : product - half) / divisor;
  if (rounded > std::numeric_limits<int>::max() || rounded < -std::numeric_limits<int>::max()) {
    return -1;
  }
  return static_cast<int>(rounded);
}

int PrintFontPixelHeight(int horizontalDpi) {
  return MulDiv(120, horizontalDpi, 720);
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
  return (lineCount + perPage - 1) / perPage;
}

PageLines LinesOfPage(std::int64_t page, std::int64_t lineCount, int printableHeight,
                      int lineHeight) {
  if (page < 1 || lineCount <= 0) return {};
  const std::int64_t perPage = LinesPerPage(printableHeight, lineHeight);
  // A page far beyond the end must not overflow the product.
  if (page - 1 >= (lineCount + perPage - 1) / perPage) return {lineCount, lineCount};
  const std::int64_t first = (page - 1) * perPage;
  return {first, std::min(lineCount, first + perPage)};
}
