#pragma once
// The LLC enable rule of the LLC2 page: the controls that belong to LLC are enabled exactly when
// "LLC Enabled" is checked. The spin controls, "Use Alternate Adapter" and the static texts keep
// their state. The page applies it when the box is clicked and when it is first shown; the model
// applies it after filling the page.

#include <array>

#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/settings_page.h"

constexpr int kLlcEnabledCheckBox = llc2_control::kLlcEnabled;

// The seven edit fields, "Send Local Test" and the three broadcast radio buttons.
constexpr std::array<int, 11> kLlcControls = {llc2_control::kPendingConnections,
                                              llc2_control::kMonitorSessions,
                                              llc2_control::kNmsSessions,
                                              llc2_control::kConfigurationSessions,
                                              llc2_control::kLocalTestTimeout,
                                              llc2_control::kBroadcastTimeout,
                                              llc2_control::kT1,
                                              llc2_control::kSendLocalTest,
                                              llc2_control::kAllRoutes,
                                              llc2_control::kSingleRouteSingleReturn,
                                              llc2_control::kSingleRouteAllReturn};

void ApplyLlcEnableRule(SettingsPage& page);
