/*
 * Checks SleepsInPoll against threads of this process in known states: one in poll, one in a
 * blocking read on the same pipe, one spinning, the caller itself and one that has ended.
 */
#include "testing/thread_state.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "testing/wait_until.h"

namespace kt_testing {
namespace {

TEST(ThreadState, SeesAThreadInPollAndNotOneThatRunsOrWaitsForARead) {
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  std::atomic<pid_t> poller = 0, reader = 0, runner = 0;
  std::atomic<bool> stop = false;
  std::thread polling([&] {
    poller = CurrentThreadId();
    pollfd watched{wake[0], POLLIN, 0};
    ::poll(&watched, 1, -1);
  });
  std::thread reading([&] {
    reader = CurrentThreadId();
    char byte;
    while (::read(wake[0], &byte, 1) == 0) {
    }
  });
  std::thread running([&] {
    runner = CurrentThreadId();
    while (!stop) {
    }
  });
  // The ids must be published before any of them is looked up.
  ASSERT_TRUE(WaitUntil([&] { return poller != 0 && reader != 0 && runner != 0; }));

  EXPECT_TRUE(WaitUntil([&] { return SleepsInPoll(poller); }));
  // Both sleep on the pipe, but only the first in poll; the third never sleeps.
  EXPECT_FALSE(SleepsInPoll(reader));
  EXPECT_FALSE(SleepsInPoll(runner));
  EXPECT_FALSE(SleepsInPoll(CurrentThreadId()));

  stop = true;
  // One byte for the reader; the other stays in the pipe, so poll still finds it readable if the
  // reader was first.
  ASSERT_EQ(::write(wake[1], "xx", 2), 2);
  polling.join();
  reading.join();
  running.join();
  EXPECT_FALSE(SleepsInPoll(poller)) << "a thread that has ended";
  ::close(wake[0]);
  ::close(wake[1]);
}

}  // namespace
}  // namespace kt_testing
