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

}  // namespace platform
