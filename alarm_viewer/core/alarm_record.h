#pragma once
// AlarmRecord: one alarm line and the four fields shown for it, all views into the line. A record
// owns nothing: it is valid as long as the characters of its line are (for a record handed out by
// AlarmCategoryStore, until the store's next Reset). Comparisons are case-sensitive.
//
// Column rule (0-based character positions): time is 8 characters from column 9; unit is 8
// characters from column 18 with trailing white space removed (leading spaces stay); text runs
// from column 26 up to the first TAB of the line, or to its end; element is everything after the
// first TAB. A field that runs past the end of the line is cut there; one that starts past the end,
// or that would end before it starts, is empty.

#include <string_view>

struct AlarmRecord {
  std::string_view line;  // as read, without its line end; exports and printing write this
  std::string_view time;
  std::string_view unit;
  std::string_view text;
  std::string_view element;
};

inline constexpr std::size_t kTimeColumn = 9;
inline constexpr std::size_t kTimeWidth = 8;
inline constexpr std::size_t kUnitColumn = 18;
inline constexpr std::size_t kUnitWidth = 8;
inline constexpr std::size_t kTextColumn = 26;

AlarmRecord SplitAlarmLine(std::string_view line);

// The unit field alone (the unit filter needs no other).
std::string_view AlarmUnit(std::string_view line);
// The text field alone (the level classification searches only it).
std::string_view AlarmText(std::string_view line);
