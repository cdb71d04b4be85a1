#include "settings_editor/core/range_clamp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct ClampCase {
  const char* text;
  int minimum;
  int maximum;
  std::optional<std::string> replacement;
};

TEST(RangeClampTest, ReplacesOnlyValuesOutsideTheRange) {
  const ClampCase cases[] = {
      {"0", 5, 7200, "5"},
      {"60", 5, 7200, std::nullopt},
      {"12345", 6, 60, "60"},
      {"abc", 1, 32767, "1"},
      {"", 1, 5, "1"},
      {"   ", 6, 60, "6"},
      // Only nine characters are read: 123456789 is above the maximum, not the whole number.
      {"1234567890", 1, 32767, "32767"},
      {"0000000005", 1, 32767, "1"},
      {"000000001234", 1, 32767, std::nullopt},
      // Kept exactly as typed when in range: leading zeros, blanks, trailing non-digits.
      {"007", 1, 256, std::nullopt},
      {"007", 1, 5, "5"},
      {"003", 1, 5, std::nullopt},
      {" 4x", 1, 5, std::nullopt},
      {"-3", 1, 5, "1"},
      {"+3", 1, 5, std::nullopt},
      {"5", 5, 7200, std::nullopt},
      {"7200", 5, 7200, std::nullopt},
      {"7201", 5, 7200, "7200"},
      {"999999999", 1, 32767, "32767"},
  };
  for (const ClampCase& c : cases) {
    EXPECT_EQ(ClampedFieldText(c.text, c.minimum, c.maximum), c.replacement)
        << "\"" << c.text << "\" in " << c.minimum << " .. " << c.maximum;
  }
}

}  // namespace
