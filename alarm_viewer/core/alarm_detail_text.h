#pragma once
// What the operator reads of one alarm when its row is cut at a column's edge: the tooltip (the
// alarm text whole) and the alarm box (every field, one a line). Both show at most
// kShownLineLimit characters of the line, and say how many they left out; a copy takes the
// record's whole line, never these texts.

#include <cstddef>
#include <string>
#include <string_view>

#include "alarm_viewer/core/alarm_record.h"

inline constexpr std::size_t kShownLineLimit = std::size_t{64} << 10;

// The alarm text of the line's first `limit` characters.
std::string AlarmToolTipText(const AlarmRecord& record, std::size_t limit = kShownLineLimit);

// "Time:", "Unit:", "Alarm:", "Element:" lines of the line's first `limit` characters.
std::string AlarmDetailText(const AlarmRecord& record, std::size_t limit = kShownLineLimit);

// "[N characters of the line not shown]", or empty when nothing was left out.
std::string LeftOutNote(const AlarmRecord& record, std::size_t limit = kShownLineLimit);
