/*
 * Holds the layout of the viewer's form and its two filter dialogs as constant tables, one row per
 * control with its identifier, kind, caption, rectangle and optional style. Rectangles are x, y,
 * width and height in dialog units, which become pixels only through the font's base units, so a
 * position here scales with the font. Each table is private to this file and is reached through
 * the template that wraps it with an identifier and an overall size.
 */
#include "alarm_viewer/gui/viewer_templates.h"

namespace {

using enum platform::ControlKind;
namespace style = platform::style;

// List and pager must keep the same top and height (52 and 176), as the pager stands beside the
// rows: the list ends at 7 + 330 = 337 and the pager starts at 339. The info and count captions
// are only initial text, replaced once a read has run.
constexpr platform::DialogControl kFormControls[] = {
    {form_control::kDateLabel, StaticText, "May 04, 1998", {7, 12, 103, 10}},
    {form_control::kDayBox, ComboBox, nullptr, {7, 31, 64, 77}},
    {form_control::kClearFilters, PushButton, "Clear Filters", {84, 29, 52, 14}},
    {form_control::kSetAlarmFilter, PushButton, "Set Alarm Filter", {141, 9, 52, 14}},
    {form_control::kSetUnitFilter, PushButton, "Set Unit Filter", {141, 29, 52, 14}},
    {form_control::kInfoLabel, StaticText, "Static", {201, 8, 144, 35}, style::kBorder},
    {form_control::kList, ListView, nullptr, {7, 52, 330, 176}},
    {form_control::kPager, VerticalScrollBar, nullptr, {339, 52, 13, 176}},
    {form_control::kCountLabel, StaticText, " 10  Alarms", {13, 231, 70, 15}},
    {form_control::kPrint, PushButton, "&Print", {91, 232, 59, 14}},
    {form_control::kRefresh, PushButton, "&Refresh", {169, 232, 59, 14}},
    {form_control::kExit, PushButton, "&Exit", {246, 232, 59, 14}},
};

// Identifiers need to be distinct only within one template: 1015 is a check box here and the name
// list in the unit filter.
constexpr platform::DialogControl kLevelFilterControls[] = {
    {level_filter_control::kPortAlarms, CheckBox, "Port Alarms", {9, 14, 51, 10}},
    {level_filter_control::kDlciAlarms, CheckBox, "DLCI Alarms", {72, 15, 55, 10}},
    {level_filter_control::kPuAlarms, CheckBox, "PU ALarms", {138, 15, 51, 10}},
    {level_filter_control::kHint,
     StaticText,
     "Check one or both boxes above if you wish to view  Port/PU/DLCI level  alarms, or any "
     "combination.",
     {7, 50, 191, 30}},
    {level_filter_control::kOk, PushButton, "OK", {7, 85, 50, 14}, style::kDefault},
    {level_filter_control::kCancel, PushButton, "Cancel", {148, 85, 50, 14}},
};

// Both group boxes carry the same static identifier, so a lookup by it cannot tell them apart.
constexpr platform::DialogControl kUnitFilterControls[] = {
    {unit_filter_control::kNameGroup, GroupBox, "Name", {7, 7, 105, 109}},
    {unit_filter_control::kNames, SimpleComboBox, nullptr, {7, 18, 104, 97}},
    {unit_filter_control::kDescriptionGroup, GroupBox, "Description", {114, 7, 142, 109}},
    {unit_filter_control::kDescription, Edit, nullptr, {114, 18, 142, 96}},
    {unit_filter_control::kOk, PushButton, "OK", {60, 119, 50, 14}, style::kDefault},
    {unit_filter_control::kCancel, PushButton, "Cancel", {128, 119, 50, 14}},
};

}  // namespace

// The header's extern declarations give these const objects external linkage; without them each
// would stay local to this file.
const platform::DialogTemplate kFormTemplate{form_control::kTemplate, 353, 249, kFormControls};
const platform::DialogTemplate kLevelFilterTemplate{level_filter_control::kTemplate, 205, 106,
                                                    kLevelFilterControls};
// The width leaves a right margin equal to the left one: the description ends at 114 + 142 = 256,
// and 7 more make 263.
const platform::DialogTemplate kUnitFilterTemplate{unit_filter_control::kTemplate, 263, 138,
                                                   kUnitFilterControls};
