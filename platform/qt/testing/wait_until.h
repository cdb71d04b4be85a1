#pragma once
// Waiting in a GoogleTest program for something that Qt's event loop brings about. Qt Test's
// QTRY_VERIFY and QVERIFY do not fail a GoogleTest test (outside QTest::qExec their failure only
// returns from the function), so tests wait with this and check the result with EXPECT_TRUE.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <chrono>

namespace platform::testing {

// Runs Qt's events until `condition` holds (true) or `patience` has passed (false).
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds patience = std::chrono::seconds(5)) {
  const QDeadlineTimer deadline(patience);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace platform::testing
