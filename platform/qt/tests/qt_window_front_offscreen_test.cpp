// On the offscreen platform there is no window order to see; what can be seen is Qt's: the
// active window and the minimised state.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "platform/qt/qt_window_front.h"
#include "platform/qt/testing/test_application.h"
#include "platform/qt/testing/wait_until.h"

namespace platform {
namespace {

TEST(QtWindowFrontOffscreen, ActivatesAndRestores) {
  testing::TestApplication();
  QWidget first;
  QWidget second;
  first.show();
  second.show();
  BringToFront(&first);
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &first; }));
  second.showMinimized();
  EXPECT_TRUE(testing::WaitUntil([&] { return second.isMinimized(); }));
  RestoreOrBringToFront(&second);
  EXPECT_TRUE(testing::WaitUntil([&] { return !second.isMinimized(); }));
  EXPECT_TRUE(second.isVisible());
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &second; }));
}

}  // namespace
}  // namespace platform
