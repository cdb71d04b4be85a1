/*
 * Runs BroadcastStatesAfterClick over a table of states before and after a click, where the
 * clicked number is the index of the button in the array.
 */
#include "settings_editor/core/broadcast_selection.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using States = std::array<int, 3>;

TEST(BroadcastSelectionTest, AClickChecksOneButtonAndClearsTheOthers) {
  // Two rows start with two checked buttons; only the click on an unchecked one clears the others.
  const struct {
    States before;
    int clicked;
    States after;
  } cases[] = {
      {{0, 0, 0}, 1, {0, 1, 0}},
      {{1, 0, 0}, 2, {0, 0, 1}},
      {{0, 0, 1}, 0, {1, 0, 0}},
      // The button already checked: nothing changes, even beside another checked one.
      {{0, 1, 0}, 1, {0, 1, 0}},
      {{1, 0, 1}, 2, {1, 0, 1}},
      {{1, 1, 0}, 2, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BroadcastStatesAfterClick(c.before, c.clicked), c.after)
        << c.before[0] << c.before[1] << c.before[2] << " click " << c.clicked;
  }
}

}  // namespace
