// The frame's handler slots with events sent through a real ktpmd (ktctl pm send-event), and the
// close that waits for a read held up by the network manager.

#include <signal.h>

#include <QSignalSpy>

#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"

namespace kestrix_testing {
namespace {

class EventsTest : public KestrixWindowTest {
 protected:
  // Has ktpmd send the event to program 26, as another program of the product would.
  static void SendEvent(const std::vector<std::string>& event) {
    std::vector<std::string> argv = {KT_KTCTL_PATH, "pm", "send-event", "26"};
    argv.insert(argv.end(), event.begin(), event.end());
    const kt_testing::ProgramResult result = kt_testing::RunProgram(argv, {});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_EQ(result.out, "1\n");
  }
};

TEST_F(EventsTest, ShowUnitOfTheShownUnitInAnotherCaseRestoresTheWindowWithoutReading) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("NODE1");
  m_frame->showMinimized();
  ASSERT_TRUE(m_frame->isMinimized());
  WriteLog(kWednesday, NumberedAlarms(3));
  SendEvent({"wm_ShowUnit", "node1"});
  QTRY_VERIFY(!m_frame->isMinimized());
  EXPECT_EQ(m_frame->State().unitFilter, "NODE1");
  EXPECT_EQ(Label("65535"), "20  Alarms");
}

TEST_F(EventsTest, ShowUnitOfAnotherUnitReadsTheDayAgainForIt) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("NODE1");
  SendEvent({"wm_ShowUnit", "node2"});
  QTRY_COMPARE(Label("1008"), QString("Show All Alarms\nShow node2 Only"));
  EXPECT_EQ(Label("65535"), "10  Alarms");
  EXPECT_EQ(List()->item(0, 1)->text(), "NODE2");
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(EventsTest, CloseNowClosesTheFrameAsTheUsersCloseDoes) {
  WriteLog(kWednesday, NumberedAlarms(3));
  Start("");
  QSignalSpy closed(m_frame.get(), &CMainFrame::Closed);
  SendEvent({"wm_PMActivate"});
  SendEvent({"wm_CloseNow"});
  QTRY_COMPARE(closed.count(), 1);
  EXPECT_FALSE(m_frame->isVisible());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(EventsTest, ACloseDuringAReadTakesEffectWhenTheReadHasEnded) {
  WriteLog(kWednesday, NumberedAlarms(3));
  Start("NODE1");
  QSignalSpy closed(m_frame.get(), &CMainFrame::Closed);
  WriteLog(kWednesday, NumberedAlarms(30));
  // The network manager holds the read's first request until it is let go.
  ASSERT_TRUE(s_nmd->Process().Signal(SIGSTOP));
  bool visibleAfterClose = false;
  QTimer::singleShot(200, m_frame.get(), [&] {
    m_frame->close();
    visibleAfterClose = m_frame->isVisible();
    // Asked for while the first waits: it runs after it, without the unit filter.
    Button(4)->click();
    s_nmd->Process().Signal(SIGCONT);
  });
  Button(1009)->click();
  s_nmd->Process().Signal(SIGCONT);
  EXPECT_TRUE(visibleAfterClose);
  QTRY_COMPARE(closed.count(), 1);
  EXPECT_FALSE(m_frame->isVisible());
  EXPECT_EQ(Label("65535"), "30  Alarms");
  EXPECT_EQ(Label("1008"), "Show All Alarms\nShow All Units");
}

}  // namespace
}  // namespace kestrix_testing
