#pragma once
// The three broadcast radio buttons of the LLC2 page are plain buttons: the page checks them. A
// click on the button already checked changes nothing; a click on another checks it and unchecks
// the other two. Before any click none may be checked (a stored BroadcastType outside 0 to 2).

#include <array>

// The radio buttons for the values 0, 1 and 2 of BroadcastType.
inline constexpr std::array<int, 3> kBroadcastButtons = {1072, 1073, 1074};

// The states (1 checked, 0 not) of the three buttons after a click on button `clicked` (0 to 2).
std::array<int, 3> BroadcastStatesAfterClick(const std::array<int, 3>& states, int clicked);
