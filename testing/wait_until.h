#pragma once
// Waiting for something another process or thread brings about (a file written, a port
// published, a process ended, a datagram received), bounded by a deadline, for tests without
// Qt's event loop (platform/qt/testing/wait_until.h runs Qt's events while it waits). The
// condition is checked first, then again every few milliseconds, and once more at the deadline,
// so that a condition that comes true just in time still counts.

#include <algorithm>
#include <chrono>
#include <thread>

namespace kt_testing {

constexpr std::chrono::milliseconds kDefaultPatience = std::chrono::seconds(10);

// True as soon as `condition()` holds; false when it still does not hold once `patience` has
// passed.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds patience = kDefaultPatience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // Short first pauses keep fast conditions fast; the longer later ones keep a busy machine free.
  auto pause = std::chrono::milliseconds(1);
  while (!condition()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return condition();
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace kt_testing
