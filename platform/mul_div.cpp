#include "platform/mul_div.h"

#include <cstdint>
#include <limits>

namespace platform {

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

}  // namespace platform
