/*
 * Parses a field's text to an int and steps or clamps a position. Both range functions sort the
 * ends through Lowest and Highest, so a backward range clamps like a forward one and only the
 * direction of a step depends on the order.
 */
#include "settings_editor/core/up_down_position.h"

#include <algorithm>
#include <charconv>

namespace {

int Lowest(UpDownRange range) {
  return std::min(range.minimum, range.maximum);
}
int Highest(UpDownRange range) {
  return std::max(range.minimum, range.maximum);
}

std::string_view TrimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<int> PositionShownBy(std::string_view text) {
  std::string_view digits = TrimmedBlanks(text);
  // std::from_chars takes a minus but no plus, so a plus is removed here. In "+-3" it stays and
  // the parse fails; otherwise that text would read as -3.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check rejects "4x", where parsing stops after the 4.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

int ClampedPosition(int position, UpDownRange range) {
  return std::clamp(position, Lowest(range), Highest(range));
}

int SteppedPosition(int position, int delta, UpDownRange range) {
  // In {100, 0} "up" heads for 0, so delta 1 from 10 gives 9. The sum is long long so that INT_MAX
  // + 1 can be clamped.
  const long long towardsMaximum = range.minimum <= range.maximum ? delta : -delta;
  const long long stepped =
      static_cast<long long>(ClampedPosition(position, range)) + towardsMaximum;
  return static_cast<int>(std::clamp<long long>(stepped, Lowest(range), Highest(range)));
}
