#include "platform/poll_message_facility.h"

#include <gtest/gtest.h>

#include "platform/testing/facility_scenarios.h"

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
