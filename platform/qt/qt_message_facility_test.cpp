/*
 * Runs the shared facility scenarios, and one test of Qt's own loop, on the Qt facility. Each test
 * installs a fresh facility once the single application object exists, and uninstalls it
 * afterwards.
 */
#include "platform/qt/qt_message_facility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/testing/facility_scenarios.h"

namespace platform {
namespace {

QCoreApplication& Application() {
  // QCoreApplication keeps references to argc and argv, so both must live as long as it does.
  static int argc = 1;
  static char name[] = "qt_message_facility_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

class QtMessageFacilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    InstallFacility(MakeQtMessageFacility());
  }
  void TearDown() override { InstallFacility(nullptr); }
};

TEST_F(QtMessageFacilityTest, PostSendAndDestroy) {
  testing::ScenarioPostSendAndDestroy();
}
TEST_F(QtMessageFacilityTest, NestedWaitsAndTimeout) {
  testing::ScenarioNestedWaitsAndTimeout();
}
TEST_F(QtMessageFacilityTest, TcpReadiness) {
  testing::ScenarioTcpReadiness();
}
TEST_F(QtMessageFacilityTest, UdpReadinessOffAndOn) {
  testing::ScenarioUdpReadinessOffAndOn();
}

// The program's own Qt loop dispatches our messages, and a wait keeps Qt's other events flowing.
TEST_F(QtMessageFacilityTest, MainLoopDispatchesAndQtEventsFlowDuringAWait) {
  testing::Recorder recorder;
  WindowHandle window = testing::MakeRecordingWindow(recorder);
  Facility().PostMessage(window, 0x400, 1, 0);
  // The message's event is posted first, so the loop dispatches message 1 before this exit ends
  // it.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  EXPECT_EQ(recorder.messages.size(), 1u);

  bool timerRan = false;
  QTimer::singleShot(10, [&] {
    timerRan = true;
    Facility().PostMessage(window, 0x400, 2, 0);
  });
  // Message 1 is already recorded, so reaching 2 needs the timer to fire during the wait and post
  // the second.
  EXPECT_TRUE(testing::WaitForCount(recorder, 2));
  EXPECT_TRUE(timerRan);
  Facility().DestroyWindow(window);
}

}  // namespace
}  // namespace platform
