#include "platform/poll_message_facility.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/testing/facility_scenarios.h"
#include "testing/thread_state.h"
#include "testing/wait_until.h"

namespace platform {
namespace {

class PollMessageFacilityTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallFacility(MakePollMessageFacility()); }
  void TearDown() override { InstallFacility(nullptr); }
};

TEST_F(PollMessageFacilityTest, PostSendAndDestroy) {
  testing::ScenarioPostSendAndDestroy();
}
TEST_F(PollMessageFacilityTest, NestedWaitsAndTimeout) {
  testing::ScenarioNestedWaitsAndTimeout();
}
TEST_F(PollMessageFacilityTest, TcpReadiness) {
  testing::ScenarioTcpReadiness();
}
TEST_F(PollMessageFacilityTest, UdpReadinessOffAndOn) {
  testing::ScenarioUdpReadinessOffAndOn();
}

// The poll watches only armed conditions, so a condition re-armed by another thread's read while
// the wait already sits in poll must wake it: the poll would otherwise sleep through the data.
TEST_F(PollMessageFacilityTest, AReadOnAnotherThreadReachesAWaitAlreadyInPoll) {
  using namespace std::chrono_literals;
  const MessageId ready = RegisterMessage("wm_TestSocketReady");
  testing::Recorder recorder;
  const WindowHandle window = testing::MakeRecordingWindow(recorder);
  testing::SocketPair pair = testing::ConnectedTcpPair();
  ASSERT_TRUE(Facility().SelectSocketEvents(pair.client, window, ready, kSocketReadable));
  ASSERT_EQ(send(pair.server, "ab", 2, 0), 2);
  ASSERT_TRUE(testing::WaitForCount(recorder, 1));

  const pid_t waiter = kt_testing::CurrentThreadId();
  std::thread reader([&] {
    EXPECT_TRUE(kt_testing::WaitUntil([&] { return kt_testing::SleepsInPoll(waiter); }));
    char byte = 0;
    EXPECT_EQ(Recv(pair.client, &byte, 1), 1);
  });
  const auto start = std::chrono::steady_clock::now();
  const bool woken = testing::WaitForCount(recorder, 2, 3s);
  const auto waited = std::chrono::steady_clock::now() - start;
  reader.join();
  ASSERT_TRUE(woken);
  EXPECT_LT(waited, 2s);
  EXPECT_EQ(recorder.Codes(), (std::vector<unsigned>{kSocketReadable, kSocketReadable}));
  Facility().DestroyWindow(window);
}

TEST(FacilityTest, InstallsThePollFacilityOnFirstUse) {
  InstallFacility(nullptr);
  MessageFacility& facility = Facility();
  EXPECT_EQ(&facility, &Facility());
  InstallFacility(nullptr);
}

TEST(FacilityTest, AFacilityInstalledBeforeTheFirstUseIsTheOneUsed) {
  InstallFacility(nullptr);
  auto chosen = MakePollMessageFacility();
  MessageFacility* installed = chosen.get();
  InstallFacility(std::move(chosen));
  EXPECT_EQ(&Facility(), installed);
  InstallFacility(nullptr);
}

// A program that installs its facility late would keep its first windows and sockets in the
// facility that it no longer runs.
TEST(FacilityDeathTest, InstallingAFacilityOnceOneHasBeenUsedAborts) {
  InstallFacility(nullptr);
  Facility();
  EXPECT_DEATH(InstallFacility(MakePollMessageFacility()),
               "InstallFacility: a message facility is already in use");
  InstallFacility(nullptr);
}

}  // namespace
}  // namespace platform
