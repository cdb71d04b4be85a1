#pragma once
// The eight ready-made lists of a read: every accepted record, and the records whose text holds
// the port, PU or DLCI keyword, alone or in the combinations the level filter can choose.

#include <cstddef>

enum class AlarmCategory : int {
  All = 0,
  Port,
  PU,
  DLCI,
  PortPU,
  PortDLCI,
  PUDLCI,
  PortPUDLCI,
};

inline constexpr std::size_t kAlarmCategoryCount = 8;

// The keywords, searched case-sensitively as plain substrings of the text field ("CPU" holds "PU").
inline constexpr const char* kPortKeyword = "Port";
inline constexpr const char* kPuKeyword = "PU";
inline constexpr const char* kDlciKeyword = "DLCI";
