#include "platform/qt/qt_message_facility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "platform/testing/facility_scenarios.h"

namespace platform {
namespace {

QCoreApplication& Application() {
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
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  EXPECT_EQ(recorder.messages.size(), 1u);

  bool timerRan = false;
  QTimer::singleShot(10, [&] {
    timerRan = true;
    Facility().PostMessage(window, 0x400, 2, 0);
  });
  EXPECT_TRUE(testing::WaitForCount(recorder, 2));
  EXPECT_TRUE(timerRan);
  Facility().DestroyWindow(window);
}

// A wait started by a Qt handler (not by one of our messages) may finish the enclosing wait's
// work; the enclosing wait is asked again once the inner one returns, without a further message.
TEST_F(QtMessageFacilityTest, OuterWaitIsAskedAgainAfterAnInnerWaitOfAQtHandler) {
  testing::Recorder recorder;
  WindowHandle window = testing::MakeRecordingWindow(recorder);
  bool innerFinished = false;
  QTimer::singleShot(0, [&] {
    Facility().PostMessage(window, 0x400, 1, 0);
    innerFinished =
        Facility().NestedWait([&](bool) { return !recorder.messages.empty(); }, testing::kPatience);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(
      Facility().NestedWait([&](bool) { return !recorder.messages.empty(); }, testing::kPatience));
  EXPECT_LT(std::chrono::steady_clock::now() - start, testing::kPatience / 2);
  EXPECT_TRUE(innerFinished);
  Facility().DestroyWindow(window);
}

// A modal loop of Qt's own (a dialog) inside a wait keeps dispatching our messages, also after the
// wait's work is done; the wait returns once the modal loop has ended.
TEST_F(QtMessageFacilityTest, ModalLoopInsideAWaitKeepsDispatching) {
  testing::Recorder waited;
  testing::Recorder other;
  WindowHandle waitedWindow = testing::MakeRecordingWindow(waited);
  WindowHandle otherWindow = testing::MakeRecordingWindow(other);
  std::size_t otherSeenInDialog = 0;
  bool dialogRan = false;
  QTimer::singleShot(0, [&] {
    QEventLoop dialog;
    Facility().PostMessage(waitedWindow, 0x400, 1, 0);
    Facility().PostMessage(otherWindow, 0x400, 2, 0);
    QTimer::singleShot(100, [&] {
      otherSeenInDialog = other.messages.size();
      dialog.quit();
    });
    dialog.exec();
    dialogRan = true;
  });
  EXPECT_TRUE(
      Facility().NestedWait([&](bool) { return !waited.messages.empty(); }, testing::kPatience));
  EXPECT_TRUE(dialogRan);
  EXPECT_EQ(otherSeenInDialog, 1u);
  Facility().DestroyWindow(waitedWindow);
  Facility().DestroyWindow(otherWindow);
}

// Messages left behind by a wait that has ended are dispatched by the loop it returns to.
TEST_F(QtMessageFacilityTest, MessagesAfterAnEndedWaitGoToTheEnclosingLoop) {
  testing::Recorder recorder;
  WindowHandle window = testing::MakeRecordingWindow(recorder);
  Facility().PostMessage(window, 0x400, 1, 0);
  Facility().PostMessage(window, 0x400, 2, 0);
  Facility().PostMessage(window, 0x400, 3, 0);
  EXPECT_TRUE(Facility().NestedWait([&](bool) { return !recorder.messages.empty(); }));
  EXPECT_EQ(recorder.messages.size(), 1u);
  EXPECT_TRUE(testing::WaitForCount(recorder, 3));
  testing::RunQuietly();
  EXPECT_EQ(recorder.messages.size(), 3u);
  Facility().DestroyWindow(window);
}

}  // namespace
}  // namespace platform
