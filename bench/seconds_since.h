#pragma once
// The time a benchmark's step took, on the steady clock, so that a change of the system's clock
// while it runs cannot enter a measurement.

#include <chrono>

namespace bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
