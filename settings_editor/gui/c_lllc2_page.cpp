/*
 * Connects the LLC check box and the three broadcast buttons to rules kept outside the page, which
 * work out the new states.
 */
#include "settings_editor/gui/c_lllc2_page.h"

#include <QAbstractButton>
#include <array>

#include "settings_editor/core/broadcast_selection.h"
#include "settings_editor/core/llc_enable_rule.h"

CLlLc2::CLlLc2(PageSheet& sheet, QWidget* parent) : CPropertyPage(2, sheet, parent) {}

void CLlLc2::ConnectHandlers() {
  auto* llcEnabled = qobject_cast<QAbstractButton*>(Control(kLlcEnabledCheckBox));
  connect(llcEnabled, &QAbstractButton::clicked, this, [this] { ApplyLlcEnableRule(*this); });
  for (int value = 0; value < 3; ++value) {
    auto* button = qobject_cast<QAbstractButton*>(Control(kBroadcastButtons[value]));
    connect(button, &QAbstractButton::clicked, this, [this, value] { SelectBroadcast(value); });
  }
}

void CLlLc2::OnInitDialog() {
  SetCheck(kLlcEnabledCheckBox, 1);
  // Otherwise only a click runs the rule, so it is applied here once the box is checked.
  ApplyLlcEnableRule(*this);
}

// All three states are read before one is written, so the rule sees the buttons as the click left
// them.
void CLlLc2::SelectBroadcast(int clicked) {
  std::array<int, 3> states{};
  for (int value = 0; value < 3; ++value) states[value] = Check(kBroadcastButtons[value]);
  const std::array<int, 3> after = BroadcastStatesAfterClick(states, clicked);
  for (int value = 0; value < 3; ++value) SetCheck(kBroadcastButtons[value], after[value]);
}
