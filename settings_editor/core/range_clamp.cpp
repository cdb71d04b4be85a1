/*
 * Limits typed number text to a range, returning a replacement only when one is needed.
 */
#include "settings_editor/core/range_clamp.h"

#include "platform/atoi_value.h"
#include "settings_editor/core/decimal_text.h"

std::optional<std::string> ClampedFieldText(std::string_view text, int minimum, int maximum) {
  // Nine digits give at most 999999999, which fits an int.
  const int value = platform::AtoiValue(text.substr(0, kClampedCharacters));
  if (value > maximum) return DecimalText(maximum);
  if (value < minimum) return DecimalText(minimum);
  return std::nullopt;
}
