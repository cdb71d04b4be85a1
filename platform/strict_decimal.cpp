/*
 * Reads a 32-bit number only when the whole text is one: a single optional sign and digits, with
 * blanks around them if the caller allows it.
 */
#include "platform/strict_decimal.h"

#include <charconv>

namespace platform {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::int32_t> ParseDecimalInt32(std::string_view text, SurroundingBlanks blanks) {
  if (blanks == SurroundingBlanks::Allowed) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  }
  // from_chars takes a '-' itself but no '+'; a '+' followed by another sign is no number.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and be read as -5.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" stops before the x and is refused, 2147483648 gives a range error, and a lone "+" is
  // empty by now.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace platform
