#pragma once
// The LLC enable rule of the LLC2 page: the controls that belong to LLC are enabled exactly when
// "LLC Enabled" is checked. The spin controls, "Use Alternate Adapter" and the static texts keep
// their state. The page applies it when the box is clicked and when it is first shown; the model
// applies it after filling the page.

#include <array>

#include "settings_editor/core/settings_page.h"

constexpr int kLlcEnabledCheckBox = 1023;

// The seven edit fields, "Send Local Test" and the three broadcast radio buttons.
constexpr std::array<int, 11> kLlcControls = {1052, 1034, 1037, 1040, 1027, 1044,
                                              1007, 1024, 1072, 1074, 1073};

void ApplyLlcEnableRule(SettingsPage& page);
