/*
 * Checks number text in both directions, from typed text to int and from int to text, including
 * the limits of int.
 */
#include "settings_editor/core/decimal_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The cases cover leading white space, a sign that digits must follow at once, a stop at the first
// non-digit, and results held at INT_MAX or INT_MIN.
TEST(AtoiValueTest, ReadsAsAtoiDoes) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"60", 60},
      {"007", 7},
      {"  42", 42},
      {"\t\n\v\f\r9", 9},
      {"+7", 7},
      {"-3", -3},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-1", 0},
      {" - 1", 0},
      {"99999", 99999},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"0000000000000000000012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(AtoiValue(c.text), c.expected) << '"' << c.text << '"';
}

TEST(DecimalTextTest, WritesBaseTenWithMinusSign) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(3000), "3000");
  EXPECT_EQ(DecimalText(-5), "-5");
  EXPECT_EQ(DecimalText(INT_MIN), "-2147483648");
}

}  // namespace
