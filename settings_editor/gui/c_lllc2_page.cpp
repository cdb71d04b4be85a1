/*
 * Lays out the LLC2 page and keeps two groups of its controls consistent. A click on the LLC box
 * reapplies the enable rule to the page, and a click on a broadcast button recomputes the states
 * of all three. The decisions are made by functions in core; this class reads the controls, calls
 * them and writes the results back.
 */
#include "settings_editor/gui/c_lllc2_page.h"

#include <QAbstractButton>
#include <array>

#include "settings_editor/core/broadcast_selection.h"
#include "settings_editor/core/llc_enable_rule.h"

namespace {

using enum ControlKind;

// The outer frame 1000 stands last on purpose: group boxes are lowered in table order, so the last
// one ends up beneath the inner frames. The "Local Test" frame has id 0 and therefore gets no
// object name.
constexpr ControlTemplate kTemplate[] = {
    {1023, CheckBox, nullptr, 10, 5, 12, 12},
    {1025, StaticText, "LLC Enabled", 24, 7, 80, 9},
    {1071, CheckBox, nullptr, 130, 5, 12, 12},
    {1013, StaticText, "Use Alternate Adapter", 144, 7, 100, 9},
    {1043, GroupBox, "Session Tuning", 7, 22, 239, 66},
    {1033, StaticText, "Maximum Number of Monitor Sessions", 15, 33, 164, 9},
    {1034, Edit, nullptr, 184, 31, 54, 12},
    {1035, Spin, nullptr, 0, 0, 0, 0},
    {1036, StaticText, "Maximum Number of Configuration Sessions", 15, 46, 164, 9},
    {1040, Edit, nullptr, 184, 44, 54, 12},
    {1041, Spin, nullptr, 0, 0, 0, 0},
    {1057, StaticText, "Maximum Pending Connections", 15, 59, 164, 9},
    {1052, Edit, nullptr, 184, 57, 54, 12},
    {1053, Spin, nullptr, 0, 0, 0, 0},
    {1039, StaticText, "Maximum Number of NMS Sessions", 15, 72, 164, 9},
    {1037, Edit, nullptr, 184, 70, 54, 12},
    {1038, Spin, nullptr, 0, 0, 0, 0},
    {0, GroupBox, "Local Test", 7, 90, 80, 66},
    {1024, CheckBox, nullptr, 13, 102, 12, 12},
    {1026, StaticText, "Send Local Test", 27, 104, 58, 9},
    {1029, StaticText, "Local Test Timeout", 13, 120, 72, 9},
    {1027, Edit, nullptr, 13, 131, 54, 12},
    {1028, Spin, nullptr, 0, 0, 0, 0},
    {1042, GroupBox, "Broadcast Test", 91, 90, 155, 66},
    {1072, RadioButton, nullptr, 95, 101, 12, 12},
    {1046, StaticText, "All Routes", 108, 103, 97, 9},
    {1047, CentredText, "Timeout", 207, 99, 36, 9},
    {1044, Edit, nullptr, 207, 109, 36, 12},
    {1045, Spin, nullptr, 0, 0, 0, 0},
    {1073, RadioButton, nullptr, 95, 119, 12, 12},
    {1010, StaticText, "Single Route, all return", 108, 121, 97, 16},
    {1048, CentredText, "T1", 207, 124, 36, 9},
    {1007, Edit, nullptr, 207, 134, 36, 12},
    {1008, Spin, nullptr, 0, 0, 0, 0},
    {1074, RadioButton, nullptr, 95, 137, 12, 12},
    {1011, StaticText, "Single Route, single return", 108, 139, 97, 16},
    {1000, GroupBox, nullptr, 3, 2, 247, 157},
};

// The outer frame ends at 3 + 247 = 250 and 2 + 157 = 159, which leaves 3 units free at the right
// and at the bottom.
constexpr QSize kTemplateSize(253, 162);

}  // namespace

CLlLc2::CLlLc2(PageSheet& sheet, QWidget* parent)
    : CPropertyPage(2, sheet, kTemplate, kTemplateSize, parent) {}

// Uses clicked, which Qt emits for the user's clicks but not for setChecked, so a state set by
// program does not come back through these handlers.
void CLlLc2::ConnectHandlers() {
  auto* llcEnabled = qobject_cast<QAbstractButton*>(Control(kLlcEnabledCheckBox));
  connect(llcEnabled, &QAbstractButton::clicked, this, [this] { ApplyLlcEnableRule(*this); });
  // The lambda copies value, since the loop variable is gone by the time a click arrives. The
  // index is the broadcast choice that SelectBroadcast receives.
  for (int value = 0; value < 3; ++value) {
    auto* button = qobject_cast<QAbstractButton*>(Control(kBroadcastButtons[value]));
    connect(button, &QAbstractButton::clicked, this, [this, value] { SelectBroadcast(value); });
  }
}

// The rule is applied explicitly because checking the box by program is no click and would not run
// the handler.
void CLlLc2::OnInitDialog() {
  SetCheck(kLlcEnabledCheckBox, 1);
  ApplyLlcEnableRule(*this);
}

// Takes all three states before writing any, so the result is worked out from one consistent
// picture and not from a half-updated one.
void CLlLc2::SelectBroadcast(int clicked) {
  std::array<int, 3> states{};
  for (int value = 0; value < 3; ++value) states[value] = Check(kBroadcastButtons[value]);
  const std::array<int, 3> after = BroadcastStatesAfterClick(states, clicked);
  for (int value = 0; value < 3; ++value) SetCheck(kBroadcastButtons[value], after[value]);
}
