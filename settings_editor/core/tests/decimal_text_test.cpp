/*
 * Checks that an int becomes plain base-ten text, down to INT_MIN, whose magnitude no int can
 * hold.
 */
#include "settings_editor/core/decimal_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DecimalTextTest, WritesBaseTenWithMinusSign) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(3000), "3000");
  EXPECT_EQ(DecimalText(-5), "-5");
  EXPECT_EQ(DecimalText(INT_MIN), "-2147483648");
}

}  // namespace
