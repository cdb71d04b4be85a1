#pragma once
// The fixed table of weekdays: one alarm log file per weekday, numbered as tm_wday numbers them
// (Sunday = 0). The strings are static and live for the whole program.

#include <string_view>

constexpr int kWeekdayCount = 7;

struct Weekday {
  std::string_view extension;  // appended to the log's base name, ".SUN" ... ".SAT"
  std::string_view name;       // the day box's entry, "Sunday" ... "Saturday"
};

// The entry of weekday index 0..6; an index outside that range wraps (a negative one from the end),
// so that a stray number never reads past the table.
const Weekday& WeekdayEntry(int index);
