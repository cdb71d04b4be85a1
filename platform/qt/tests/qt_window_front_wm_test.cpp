// Window front and restore under a window manager (twm) on a private X server: our windows sit in
// its frames, and a minimised window is really iconified (unmapped) by it.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/qt/qt_window_front.h"
#include "platform/qt/testing/wait_until.h"
#include "platform/qt/testing/x_server_view.h"
#include "platform/qt/testing/xcb_test_application.h"

namespace platform {
namespace {

class WindowFrontUnderAWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::XcbTestApplication(/*windowManager=*/true) == nullptr)
      GTEST_SKIP() << "no private X server with a window manager (Xvfb, twm)";
    m_view = std::make_unique<testing::XServerView>();
    ASSERT_TRUE(m_view->Connected());
    m_back = std::make_unique<QWidget>();
    m_front = std::make_unique<QWidget>();
    m_back->setGeometry(10, 30, 200, 100);
    m_front->setGeometry(60, 80, 200, 100);
    for (QWidget* window : {m_back.get(), m_front.get()}) {
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Managed: each window sits in a frame of the window manager.
    ASSERT_TRUE(testing::WaitUntil([&] {
      return m_view->TopLevelOf(m_back->winId()) != m_back->winId() &&
             m_view->TopLevelOf(m_front->winId()) != m_front->winId();
    }));
    ASSERT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
  }

  std::unique_ptr<testing::XServerView> m_view;
  std::unique_ptr<QWidget> m_back;
  std::unique_ptr<QWidget> m_front;
};

TEST_F(WindowFrontUnderAWindowManager, BringToFrontRaisesTheFrameAndGivesTheFocus) {
  BringToFront(m_back.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_back, *m_front); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_back->winId(); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == m_back.get(); }));
}

// Iconified the way a user does it, through the window manager, and restored by us.
TEST_F(WindowFrontUnderAWindowManager, RestoresAWindowThatTheWindowManagerIconified) {
  m_view->AskToIconify(*m_front);
  ASSERT_TRUE(testing::WaitUntil([&] { return !m_view->Viewable(*m_front); }));
  ASSERT_TRUE(testing::WaitUntil([&] { return m_front->isMinimized(); }));

  RestoreOrBringToFront(m_front.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Viewable(*m_front); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_front->isMinimized(); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_front->winId(); }));
}

TEST_F(WindowFrontUnderAWindowManager, RestoresAWindowThatTheProgramMinimised) {
  m_back->showMinimized();
  ASSERT_TRUE(testing::WaitUntil([&] { return !m_view->Viewable(*m_back); }));
  RestoreOrBringToFront(m_back.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Viewable(*m_back); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_back->isMinimized(); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_back, *m_front); }));
}

}  // namespace
}  // namespace platform
