/*
 * Formats an int through std::to_string, without padding or a plus sign.
 */
#include "settings_editor/core/decimal_text.h"

std::string DecimalText(int value) {
  return std::to_string(value);
}
