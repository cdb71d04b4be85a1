/*
 * Rewrites an option's text through platform::ParseDecimalInt32 into plain decimal, so that the
 * conversion CLI11 does afterwards sees "10" where the operator typed "010".
 */
#include "tools/ktctl/decimal_integer.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/strict_decimal.h"

namespace ktctl {

const CLI::Validator& DecimalInteger() {
  static const CLI::Validator validator(
      [](std::string& text) -> std::string {
        const std::optional<std::int32_t> value = platform::ParseDecimalInt32(text);
        if (!value) return "not a decimal integer: " + text;
        text = std::to_string(*value);
        // CLI11 takes an empty result as success and other text as the error message.
        return {};
      },
      "");
  return validator;
}

}  // namespace ktctl
