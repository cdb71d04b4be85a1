/*
 * Tests WaitUntil for a condition that holds already, one that comes true later and one that never
 * does.
 */
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kt_testing {
namespace {

using namespace std::chrono_literals;

TEST(WaitUntil, ReturnsAtOnceWhenTheConditionAlreadyHolds) {
  int checks = 0;
  EXPECT_TRUE(WaitUntil([&] { return ++checks > 0; }, 0ms));
  EXPECT_EQ(checks, 1);
}

TEST(WaitUntil, SeesAConditionThatAnotherThreadBringsAbout) {
  std::atomic<bool> done = false;
  std::thread setter([&] { done = true; });
  EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 10s));
  setter.join();
}

TEST(WaitUntil, FailsOnceThePatienceHasPassed) {
  const auto start = std::chrono::steady_clock::now();
  int checks = 0;
  EXPECT_FALSE(WaitUntil(
      [&] {
        ++checks;
        return false;
      },
      50ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  // Checked more than once and at the deadline, yet not in a busy loop.
  EXPECT_GT(checks, 2);
  // Pauses of 1, 2, 4, 8 and 16 ms, then the remaining 19, give about eight checks in 50 ms; a
  // busy loop would make far more.
  EXPECT_LT(checks, 200);
}

}  // namespace
}  // namespace kt_testing
