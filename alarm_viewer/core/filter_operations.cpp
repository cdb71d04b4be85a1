/*
 * The operations bring the viewer's state up to date first and the display after it. A level
 * filter change only sets the page up again, while unit filter changes go through ReadLog;
 * ShowUnit skips that path when the name already matches.
 */
#include "alarm_viewer/core/filter_operations.h"

#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/category_selection.h"
#include "alarm_viewer/core/unit_name.h"

void ApplyLevelFilter(ViewerState& state, AlarmDisplay& display) {
  SetUpFirstPage(state, display);
  display.ShowCaption(FilterCaption(state.flags, state.unitFilter));
  display.ShowCountLabel(CountLabelText(state.page.n));
}

void SetUnitFilter(ViewerState& state, std::string_view name, AlarmLogSettings& settings,
                   AlarmDisplay& display) {
  // The temporary string is complete before the assignment, so name may even be a view of
  // state.unitFilter itself.
  state.unitFilter = std::string(name);
  display.ShowCaption(FilterCaption(state.flags, state.unitFilter));
  ReadLog(state, settings, display);
}

void ClearFilters(ViewerState& state, AlarmLogSettings& settings, AlarmDisplay& display) {
  state.flags = LevelFlags{};
  state.unitFilter.clear();
  ReadLog(state, settings, display);
  display.ShowCaption(FilterCaption(state.flags, state.unitFilter));
}

bool ShowUnit(ViewerState& state, std::string_view name, AlarmLogSettings& settings,
              AlarmDisplay& display) {
  if (SameUnitName(name, state.unitFilter)) return false;
  SetUnitFilter(state, name, settings, display);
  return true;
}
