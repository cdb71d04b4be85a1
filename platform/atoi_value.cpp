/*
 * A single pass skips blanks, notes a sign and sums digits, clamping the result to int's range.
 */
#include "platform/atoi_value.h"

#include <climits>

namespace platform {
namespace {

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int AtoiValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a negative number, whose range holds INT_MIN.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // "-12" runs 0, -1, -12. "2147483648" reaches INT_MIN, passes the check below and becomes
    // INT_MAX at the end.
    value = value * 10 - (text[i] - '0');
    // Stopping here keeps a long digit run from overflowing long long.
    if (value < INT_MIN) return negative ? INT_MIN : INT_MAX;
  }
  if (negative) return static_cast<int>(value);
  return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

}  // namespace platform
