#pragma once
// The wall clock in local time, the one reading of the clock that the programs' logic needs (the
// day the viewer opens, the year its dates fall in, the time of day on a log line). The programs
// take SystemLocalClock; a test that needs a fixed day or time passes its own.

#include <ctime>

namespace platform {

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  // The local date and time now.
  virtual std::tm Now() const = 0;
};

// The system's clock and time zone; lives as long as the program.
const LocalClock& SystemLocalClock();

// Brings a local date and time whose fields may lie out of range (the 32nd of a month, the 0th)
// into range in the system's time zone, filling in the weekday, the day of the year and the
// daylight-saving flag (give tm_isdst -1 to have it found); the seconds since the epoch, or -1
// when the time cannot be represented (-1 is also one second before 1970).
std::time_t NormalizeLocalTime(std::tm& local);

}  // namespace platform
