#include "tools/ktctl/decimal_integer.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace ktctl {

const CLI::Validator& DecimalInteger() {
  static const CLI::Validator validator(
      [](std::string& text) -> std::string {
        const char* begin = text.data();
        const char* end = begin + text.size();
        // from_chars takes a '-' but no '+'.
        if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
        std::int32_t value = 0;
        const auto [stop, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || stop != end || begin == end)
          return "not a decimal integer: " + text;
        text = std::to_string(value);
        return {};
      },
      "");
  return validator;
}

}  // namespace ktctl
