#include "platform/dialog_base_units.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Half the width of two letters, rounded up from the truncated sum over 26 pairs: a font whose
// 52 letters sum to 311 or 312 pixels has an average of 6; 338, of 7.
TEST(DialogBaseUnits, AverageOverTheLettersRoundsAsTheOriginalPlatform) {
  const struct {
    int summed;
    int average;
  } cases[] = {{0, 0},   {25, 0},  {26, 1},  {311, 6}, {312, 6},
               {337, 6}, {338, 7}, {364, 7}, {390, 8}};
  for (const auto& c : cases) EXPECT_EQ(AverageCharWidth(c.summed), c.average) << c.summed;
}

// The classic base units 6 x 13 (an 8-point dialog font at 96 dots per inch) and 7 x 15.
TEST(DialogBaseUnits, TemplateNumbersToPixelsRoundHalfAwayFromZero) {
  const struct {
    DialogBaseUnits units;
    int dialog;
    int x;
    int y;
  } cases[] = {
      {{6, 13}, 0, 0, 0},       {{6, 13}, 1, 2, 2},    {{6, 13}, 2, 3, 3},
      {{6, 13}, 4, 6, 7},       {{6, 13}, 7, 11, 11},  {{6, 13}, 100, 150, 163},
      {{6, 13}, 212, 318, 345}, {{6, 13}, -1, -2, -2}, {{6, 13}, -7, -11, -11},
      {{7, 15}, 3, 5, 6},       {{7, 15}, 50, 88, 94}, {{7, 15}, 14, 25, 26},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DialogXToPixels(c.units, c.dialog), c.x)
        << c.dialog << " at " << c.units.averageCharWidth;
    EXPECT_EQ(DialogYToPixels(c.units, c.dialog), c.y) << c.dialog << " at " << c.units.charHeight;
  }
}

}  // namespace
}  // namespace platform
