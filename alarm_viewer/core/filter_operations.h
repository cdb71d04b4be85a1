#pragma once
// The filter operations of the view and the frame, over the viewer's state and its display.

#include <string_view>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/alarm_log_settings.h"
#include "alarm_viewer/core/viewer_state.h"

// The level filter dialog closed with OK (the flags already hold its state): the page is set up for
// the newly selected category, the caption and the count label follow. No file is read.
void ApplyLevelFilter(ViewerState& state, AlarmDisplay& display);

// The unit filter becomes name (empty clears it), the caption follows, the day is read again.
void SetUnitFilter(ViewerState& state, std::string_view name, AlarmLogSettings& settings,
                   AlarmDisplay& display);

// All flags off, no unit filter, the day read again, the caption updated.
void ClearFilters(ViewerState& state, AlarmLogSettings& settings, AlarmDisplay& display);

// A request from elsewhere to show one unit: the filter is set only when the name differs from the
// current one without regard to case. True when it was set (and the day read again).
bool ShowUnit(ViewerState& state, std::string_view name, AlarmLogSettings& settings,
              AlarmDisplay& display);
