/*
 * Runs the common facility scenarios against the poll(2) implementation, and tests separately how
 * the process-wide facility comes into being.
 */
#include "platform/poll_message_facility.h"

#include <gtest/gtest.h>

#include "platform/testing/facility_scenarios.h"

namespace platform {
namespace {

class PollMessageFacilityTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallFacility(MakePollMessageFacility()); }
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
  // Drops what an earlier case may have installed, so that the next Facility() call is a first use
  // and has to create one.
  InstallFacility(nullptr);
  MessageFacility& facility = Facility();
  EXPECT_EQ(&facility, &Facility());
  auto replacement = MakePollMessageFacility();
  // The address is taken before the move, which leaves the unique_ptr null.
  MessageFacility* installed = replacement.get();
  InstallFacility(std::move(replacement));
  EXPECT_EQ(&Facility(), installed);
}

}  // namespace
}  // namespace platform
