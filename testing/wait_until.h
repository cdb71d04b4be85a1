#pragma once
// Waiting for something another process or thread brings about (a file written, a port
// published, a process ended, a datagram received), bounded by a deadline, for tests without
// Qt's event loop (platform/qt/testing/wait_until.h runs Qt's events while it waits). The
// condition is checked at once, then again after short pauses, and once more at the deadline, so
// that a condition that comes true just in time still counts.

#include <algorithm>
#include <chrono>
#include <thread>

namespace kt_testing {

// Generous, so that a loaded machine does not fail a test that waits for something that comes.
constexpr std::chrono::milliseconds kDefaultPatience = std::chrono::seconds(10);

// True as soon as `condition()` holds; false when it still does not hold at `deadline`.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::steady_clock::time_point deadline) {
  // Short first pauses keep a quick condition quick; the longer later ones leave a busy machine
  // to the processes the test waits for.
  std::chrono::steady_clock::duration pause = std::chrono::milliseconds(1);
  constexpr std::chrono::steady_clock::duration kLongestPause = std::chrono::milliseconds(20);
  while (!condition()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return condition();
    std::this_thread::sleep_for(std::min(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
  return true;
}

// True as soon as `condition()` holds; false when it still does not hold once `patience` has
// passed.
template <typename Condition>
bool WaitUntil(Condition condition,
               std::chrono::steady_clock::duration patience = kDefaultPatience) {
  return WaitUntil(condition, std::chrono::steady_clock::now() + patience);
}

}  // namespace kt_testing
