#pragma once
// The viewer's dialog templates: the form (131) and the two filter dialogs (132, 133), with the
// identifiers of their controls. The windows are built from these tables and the tests check them
// against the same tables.

#include "platform/dialog_template.h"

namespace form_control {
inline constexpr int kTemplate = 131;
inline constexpr int kDateLabel = 1006;
inline constexpr int kDayBox = 1001;
inline constexpr int kClearFilters = 4;
inline constexpr int kSetAlarmFilter = 6;
inline constexpr int kSetUnitFilter = 5;
inline constexpr int kInfoLabel = 1008;
inline constexpr int kList = 1000;
inline constexpr int kPager = 1017;
inline constexpr int kCountLabel = platform::kStaticId;
inline constexpr int kPrint = 3;
inline constexpr int kRefresh = 1009;
inline constexpr int kExit = 1007;
}  // namespace form_control

namespace level_filter_control {
inline constexpr int kTemplate = 132;
inline constexpr int kPortAlarms = 1013;
inline constexpr int kDlciAlarms = 1015;
inline constexpr int kPuAlarms = 1014;
inline constexpr int kHint = platform::kStaticId;
inline constexpr int kOk = platform::kOkId;
inline constexpr int kCancel = platform::kCancelId;
}  // namespace level_filter_control

namespace unit_filter_control {
inline constexpr int kTemplate = 133;
inline constexpr int kNameGroup = platform::kStaticId;
inline constexpr int kNames = 1015;
inline constexpr int kDescriptionGroup = platform::kStaticId;
inline constexpr int kDescription = 1016;
inline constexpr int kOk = platform::kOkId;
inline constexpr int kCancel = platform::kCancelId;
}  // namespace unit_filter_control

extern const platform::DialogTemplate kFormTemplate;
extern const platform::DialogTemplate kLevelFilterTemplate;
extern const platform::DialogTemplate kUnitFilterTemplate;
