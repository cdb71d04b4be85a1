/*
 * Copies the check box's state to the LLC controls; any nonzero state enables.
 */
#include "settings_editor/core/llc_enable_rule.h"

void ApplyLlcEnableRule(SettingsPage& page) {
  const bool enabled = page.Check(kLlcEnabledCheckBox) != 0;
  for (int control : kLlcControls) page.EnableControl(control, enabled);
}
