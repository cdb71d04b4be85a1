#pragma once
// The eight ready-made lists of a read: every accepted record, and the records whose text holds
// the keyword "Port", "PU" or "DLCI", alone or in the combinations the level filter can choose.
// Keywords are plain case-sensitive substrings of the text field, so "CPU" holds "PU".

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
