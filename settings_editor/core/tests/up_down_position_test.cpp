/*
 * Checks the up-down arithmetic without widgets: reading a field's text, stepping and clamping.
 * Backward ranges such as {100, 0} and numbers outside the range are covered alongside the plain
 * cases.
 */
#include "settings_editor/core/up_down_position.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// An empty optional means the text as a whole is no int: "4x" has a tail, "+-3" has two signs, and
// "99999999999" does not fit.
TEST(UpDownPositionTest, TheFieldShowsANumberOnlyWhenItsWholeTextIsOne) {
  const struct {
    const char* text;
    std::optional<int> position;
  } cases[] = {
      {"42", 42}, {"007", 7}, {" 8 ", 8},    {"+3", 3},           {"-12", -12},
      {"", {}},   {"4x", {}}, {"x4", {}},    {"1 000", {}},       {"+-3", {}},
      {"+", {}},  {"-", {}},  {"1,000", {}}, {"99999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(PositionShownBy(c.text), c.position) << c.text;
}

// The INT_MAX case guards the addition: a sum taken in int would overflow before it could be
// clamped.
TEST(UpDownPositionTest, StepsStayWithinTheRange) {
  const struct {
    int position;
    int delta;
    UpDownRange range;
    int stepped;
  } cases[] = {
      {60, 1, {5, 7200}, 61},
      {60, -1, {5, 7200}, 59},
      {7200, 1, {5, 7200}, 7200},
      {5, -1, {5, 7200}, 5},
      // A number outside the range is brought into it first.
      {9999, -1, {5, 7200}, 7199},
      {0, 1, {5, 7200}, 6},
      {INT_MAX, 1, {1, INT_MAX}, INT_MAX},
      // A backward range: up lowers the number.
      {10, 1, {100, 0}, 9},
      {0, 1, {100, 0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SteppedPosition(c.position, c.delta, c.range), c.stepped)
        << c.position << " by " << c.delta << " in " << c.range.minimum << " .. "
        << c.range.maximum;
  }
}

// With {100, 0} the ends must be sorted first, since std::clamp needs its low bound not above its
// high one.
TEST(UpDownPositionTest, ARangeClampsThePosition) {
  EXPECT_EQ(ClampedPosition(0, {5, 7200}), 5);
  EXPECT_EQ(ClampedPosition(8000, {5, 7200}), 7200);
  EXPECT_EQ(ClampedPosition(50, {100, 0}), 50);
}

}  // namespace
