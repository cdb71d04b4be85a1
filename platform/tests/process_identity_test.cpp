/*
 * Checks that ProcessStartTime gives a steady value for a living process and nullopt for one that
 * has ended or for an id that names no single process.
 */
#include "platform/process_identity.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ProcessIdentityTest, AProcessKeepsItsStartTimeUntilItEnds) {
  const auto own = ProcessStartTime(::getpid());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(ProcessStartTime(::getpid()), own);
  const pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  const auto started = ProcessStartTime(child);
  ASSERT_TRUE(started.has_value());
  // Equality is allowed, since parent and child may start within one step of the clock.
  EXPECT_GE(*started, *own);
  ::kill(child, SIGKILL);
  // Ended but not yet reaped (a zombie) counts as gone already.
  siginfo_t info{};
  // WNOWAIT waits for the end but leaves the zombie in place for the next check.
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(ProcessStartTime(child), std::nullopt);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(ProcessStartTime(child), std::nullopt);
  EXPECT_EQ(ProcessStartTime(0), std::nullopt);
  EXPECT_EQ(ProcessStartTime(-1), std::nullopt);
}

}  // namespace
}  // namespace platform
