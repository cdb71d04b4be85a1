// The form's growth: nothing below the template's size, the extra room to the list, the pager at
// its right edge and the controls under it following its bottom.

#include "alarm_viewer/core/form_stretch.h"

#include <gtest/gtest.h>

namespace {

struct StretchCase {
  FormAnchor anchor;
  FormRect expected;
};

TEST(FormStretchTest, TheWindowsExtraRoomGoesToTheListAndMovesWhatIsBesideAndUnderIt) {
  const FormGrowth growth = GrowthFor(900, 700, 600, 420);
  EXPECT_EQ(growth.width, 300);
  EXPECT_EQ(growth.height, 280);
  const FormRect rect{10, 80, 500, 300};
  const StretchCase cases[] = {
      {FormAnchor::Fixed, {10, 80, 500, 300}},
      {FormAnchor::Grows, {10, 80, 800, 580}},
      {FormAnchor::RightEdgeGrows, {310, 80, 500, 580}},
      {FormAnchor::FollowsBottom, {10, 360, 500, 300}},
  };
  for (const StretchCase& c : cases)
    EXPECT_EQ(StretchedRect(rect, c.anchor, growth), c.expected) << static_cast<int>(c.anchor);
}

TEST(FormStretchTest, ASmallerWindowLeavesTheTemplateAsItIs) {
  const FormGrowth growth = GrowthFor(400, 500, 600, 420);
  EXPECT_EQ(growth.width, 0);
  EXPECT_EQ(growth.height, 80);
  const FormGrowth none = GrowthFor(100, 100, 600, 420);
  EXPECT_EQ(StretchedRect({1, 2, 3, 4}, FormAnchor::Grows, none), (FormRect{1, 2, 3, 4}));
}

}  // namespace
