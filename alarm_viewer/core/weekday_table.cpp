/*
 * Holds the weekday table and returns its entries by reference, after wrapping the index.
 */
#include "alarm_viewer/core/weekday_table.h"

#include <array>

namespace {

constexpr std::array<Weekday, kWeekdayCount> kWeekdays = {{
    {".SUN", "Sunday"},
    {".MON", "Monday"},
    {".TUE", "Tuesday"},
    {".WED", "Wednesday"},
    {".THU", "Thursday"},
    {".FRI", "Friday"},
    {".SAT", "Saturday"},
}};

}  // namespace

const Weekday& WeekdayEntry(int index) {
  // The remainder keeps the sign of the index: -1 stays -1 and becomes 6, Saturday, while 8
  // becomes 1, Monday.
  int wrapped = index % kWeekdayCount;
  if (wrapped < 0) wrapped += kWeekdayCount;
  return kWeekdays[static_cast<std::size_t>(wrapped)];
}
