/*
 * Checks against a real X server that raising, focusing and restoring a window take effect there
 * and not only in Qt's own state. The fixtures first obtain the application on the private server,
 * then open a second connection to the same display, and TwoWindows begins its tests from a known
 * stacking order. Requests reach the server asynchronously, so order and focus are polled with
 * WaitUntil and not read once.
 */
#include "platform/qt/qt_window_front.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/qt/testing/wait_until.h"
#include "platform/qt/testing/xcb_test_application.h"

namespace platform {
namespace {

// The server's own view of our windows, through a connection of the test's.
class ServerView {
 public:
  // With a null display name xcb reads DISPLAY, so the object must be made after
  // XcbTestApplication has set it. xcb_connect returns a connection object even when it fails;
  // Connected tells the two apart.
  ServerView() : m_connection(xcb_connect(nullptr, nullptr)) {}
  ~ServerView() { xcb_disconnect(m_connection); }
  bool Connected() const { return xcb_connection_has_error(m_connection) == 0; }

  // The root's children, bottom first.
  std::vector<xcb_window_t> StackingOrder() {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    std::vector<xcb_window_t> order;
    if (auto* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr)) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      // The child list lies inside the reply, so it is copied before the reply is freed.
      order.assign(children, children + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
    return order;
  }
  bool Above(const QWidget& upper, const QWidget& lower) {
    const std::vector<xcb_window_t> order = StackingOrder();
    const auto u = std::find(order.begin(), order.end(), upper.winId());
    const auto l = std::find(order.begin(), order.end(), lower.winId());
    // A window that is not found gives end(), which would compare as higher than any real
    // position; hence both checks before the comparison.
    return u != order.end() && l != order.end() && u > l;
  }
  xcb_window_t Focus() {
    xcb_window_t focus = 0;
    if (auto* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)) {
      focus = reply->focus;
      std::free(reply);
    }
    return focus;
  }
  // Gives -1 when the server sends no attributes, a value that matches no XCB_MAP_STATE constant.
  int MapState(const QWidget& window) {
    int state = -1;
    if (auto* reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window.winId()), nullptr)) {
      state = reply->map_state;
      std::free(reply);
    }
    return state;
  }

 private:
  xcb_connection_t* m_connection;
};

class QtWindowFrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from this function only, so a derived SetUp has to ask IsSkipped before
    // it goes on.
    if (testing::XcbTestApplication() == nullptr) GTEST_SKIP() << "no private X server (Xvfb)";
    m_view = std::make_unique<ServerView>();
    ASSERT_TRUE(m_view->Connected());
  }
  std::unique_ptr<ServerView> m_view;
};

// Two overlapping windows, the second shown last and so on top.
class TwoWindows : public QtWindowFrontTest {
 protected:
  void SetUp() override {
    QtWindowFrontTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_back = std::make_unique<QWidget>();
    m_front = std::make_unique<QWidget>();
    // Owned by m_back through Qt's parent link, so the raw pointer is never deleted here.
    m_child = new QWidget(m_back.get());
    m_back->setGeometry(10, 10, 200, 100);
    m_front->setGeometry(50, 50, 200, 100);
    for (QWidget* window : {m_back.get(), m_front.get()}) {
      // Waiting for each window before showing the next fixes the order in which the server stacks
      // them.
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    ASSERT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
  }
  std::unique_ptr<QWidget> m_back;
  std::unique_ptr<QWidget> m_front;
  QWidget* m_child = nullptr;
};

TEST_F(TwoWindows, BringToFrontRaisesTheTopLevelWindowAndGivesItTheFocus) {
  // Passing the child shows that the call climbs to the top-level window, m_back.
  BringToFront(m_child);
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_back, *m_front); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_back->winId(); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == m_back.get(); }));

  RestoreOrBringToFront(m_front.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_front->winId(); }));
  BringToFront(nullptr);
  RestoreOrBringToFront(nullptr);
}

// Without a window manager nothing iconifies a window on the server; the window is minimised in
// Qt's state only, and restoring it must still leave it mapped, on top and focused.
TEST_F(TwoWindows, RestoreBringsBackAMinimisedWindowInTheStateItHadBefore) {
  // Maximising first leaves two state flags set once it is minimised; the restore may clear only
  // the minimised one.
  m_back->showMaximized();
  m_back->showMinimized();
  EXPECT_TRUE(testing::WaitUntil([&] { return m_back->isMinimized(); }));
  RestoreOrBringToFront(m_back.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_back->isMinimized(); }));
  EXPECT_TRUE(m_back->isMaximized());
  EXPECT_TRUE(m_back->isVisible());
  EXPECT_EQ(m_view->MapState(*m_back), XCB_MAP_STATE_VIEWABLE);
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_back, *m_front); }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Focus() == m_back->winId(); }));

  m_front->showMinimized();
  EXPECT_TRUE(testing::WaitUntil([&] { return m_front->isMinimized(); }));
  RestoreOrBringToFront(m_front.get());
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_front->isMinimized(); }));
  // The counterpart: a window that was never maximised must come back at its normal size.
  EXPECT_FALSE(m_front->isMaximized());
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->Above(*m_front, *m_back); }));
}

}  // namespace
}  // namespace platform
