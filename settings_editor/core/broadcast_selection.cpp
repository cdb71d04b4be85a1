/*
 * Works out radio button states by index, so `clicked` must be 0 to 2.
 */
#include "settings_editor/core/broadcast_selection.h"

std::array<int, 3> BroadcastStatesAfterClick(const std::array<int, 3>& states, int clicked) {
  if (states[clicked] != 0) return states;
  std::array<int, 3> after = {0, 0, 0};
  after[clicked] = 1;
  return after;
}
