#pragma once
// The three broadcast radio buttons of the LLC2 page are plain buttons: the page checks them. A
// click on the button already checked changes nothing; a click on another checks it and unchecks
// the other two. Before any click none may be checked (a stored BroadcastType outside 0 to 2).

#include <array>

#include "settings_editor/core/page_templates.h"

// The radio buttons for the values 0, 1 and 2 of BroadcastType.
inline constexpr std::array<int, 3> kBroadcastButtons = {llc2_control::kAllRoutes,
                                                         llc2_control::kSingleRouteAllReturn,
                                                         llc2_control::kSingleRouteSingleReturn};

// The states (1 checked, 0 not) of the three buttons after a click on button `clicked` (0 to 2).
std::array<int, 3> BroadcastStatesAfterClick(const std::array<int, 3>& states, int clicked);
