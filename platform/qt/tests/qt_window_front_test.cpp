/*
 * These tests compare Qt's window state with what the X server itself reports about stacking,
 * focus and mapping. The base fixture connects a view of the server, and TwoWindows adds two
 * overlapping windows in a known order. Requests to the server take effect with a delay, so
 * changes are awaited with WaitUntil before the next step relies on them.
 */
#include "platform/qt/qt_window_front.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/qt/testing/wait_until.h"
#include "platform/qt/testing/x_server_view.h"
#include "platform/qt/testing/xcb_test_application.h"

namespace platform {
namespace {

// Skips without a private X server; m_view is then null, so a derived SetUp must check before
// using it.
class QtWindowFrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::XcbTestApplication() == nullptr) GTEST_SKIP() << "no private X server (Xvfb)";
    m_view = std::make_unique<testing::XServerView>();
    ASSERT_TRUE(m_view->Connected());
  }
  std::unique_ptr<testing::XServerView> m_view;
};

// Two overlapping windows, the second shown last and so on top.
class TwoWindows : public QtWindowFrontTest {
 protected:
  void SetUp() override {
    QtWindowFrontTest::SetUp();
    // A skip or a failed ASSERT in the base SetUp returns only from that function, so it has to be
    // checked here.
    if (IsSkipped() || HasFatalFailure()) return;
    m_back = std::make_unique<QWidget>();
    m_front = std::make_unique<QWidget>();
    // Owned by m_back through Qt's parent relation, hence the plain pointer.
    m_child = new QWidget(m_back.get());
    // The windows share the area from (50, 50) to (210, 110), so their stacking order matters.
    m_back->setGeometry(10, 10, 200, 100);
    m_front->setGeometry(50, 50, 200, 100);
    for (QWidget* window : {m_back.get(), m_front.get()}) {
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Without this starting order, a later check that m_back is on top would prove nothing.
    ASSERT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
  }
  std::unique_ptr<QWidget> m_back;
  std::unique_ptr<QWidget> m_front;
  QWidget* m_child = nullptr;
};

TEST_F(TwoWindows, BringToFrontRaisesTheTopLevelWindowAndGivesItTheFocus) {
  // Passes the child, while the checks below look at its top-level window, m_back.
  BringToFront(m_child);
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_back, *m_front); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_back->winId(); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == m_back.get(); }));

  RestoreOrBringToFront(m_front.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_front->winId(); }));
  // Null is an accepted argument for both functions; the calls only have to return.
  BringToFront(nullptr);
  RestoreOrBringToFront(nullptr);
}

// Without a window manager nothing iconifies a window on the server; the window is minimised in
// Qt's state only, and restoring it must still leave it mapped, on top and focused.
TEST_F(TwoWindows, RestoreBringsBackAMinimisedWindowInTheStateItHadBefore) {
  // Maximised first, so that the minimised window has an earlier state which restoring must keep.
  m_back->showMaximized();
  m_back->showMinimized();
  EXPECT_TRUE(testing::WaitUntil([&] { return m_back->isMinimized(); }));
  RestoreOrBringToFront(m_back.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_back->isMinimized(); }));
  EXPECT_TRUE(m_back->isMaximized());
  EXPECT_TRUE(m_back->isVisible());
  EXPECT_TRUE(m_view->Viewable(*m_back));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_back, *m_front); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_back->winId(); }));

  // The opposite case: a window that was not maximised before must not come back maximised.
  m_front->showMinimized();
  EXPECT_TRUE(testing::WaitUntil([&] { return m_front->isMinimized(); }));
  RestoreOrBringToFront(m_front.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_front->isMinimized(); }));
  EXPECT_FALSE(m_front->isMaximized());
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
}

}  // namespace
}  // namespace platform
