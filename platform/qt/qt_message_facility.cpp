// The Qt facility. Every posted message goes to our own queue and, as one QEvent, to a dispatcher
// object, so that whichever Qt loop runs (the program's main loop or a nested wait) dispatches
// our messages in their order. Socket conditions are watched by QSocketNotifiers that are enabled
// only while a condition they serve is armed; when one fires, a poll(2) without waiting tells
// exactly what happened, and the shared readiness rule turns that into messages.
//
// A wait is asked after each of our messages, and, once it has seen one, also whenever Qt's loop
// is about to block: Qt's own handlers (timers, widgets) are not our messages, yet they may do a
// wait's work (close a connection, make a call whose wait carries the outer call on), and on the
// original platform every handler is a message after which the wait asks. A loop of Qt's own that
// runs on top of a wait (a modal dialog) keeps dispatching our messages, as the original's modal
// loops do; a wait whose work is done meanwhile returns once that loop has ended.

#include "platform/qt/qt_message_facility.h"

#include <poll.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/message_queue.h"
#include "platform/socket_readiness.h"

namespace platform {

namespace {

QEvent::Type MessageEventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

int CurrentLoopLevel() {
  return QThread::currentThread()->loopLevel();
}

class QtMessageFacility;

// Receives one event per posted message and dispatches the oldest queued one.
class MessageDispatcher : public QObject {
 public:
  explicit MessageDispatcher(QtMessageFacility& facility) : m_facility(facility) {}

 protected:
  void customEvent(QEvent* event) override;

 private:
  QtMessageFacility& m_facility;
};

class QtMessageFacility final : public MessageFacility {
 public:
  QtMessageFacility() : m_dispatcher(*this) {
    QObject::connect(QAbstractEventDispatcher::instance(m_dispatcher.thread()),
                     &QAbstractEventDispatcher::aboutToBlock, &m_dispatcher, [this] { AskIdle(); });
  }
  ~QtMessageFacility() override {
    std::lock_guard lock(m_socketsMutex);
    m_sockets.clear();
  }

  bool PostMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override {
    if (!IsWindow(window)) return false;
    Enqueue(Message{window, message, wParam, lParam}, MessageQueue::kNoSocket);
    return true;
  }

  void WatchSocket(int socket, WindowHandle window, MessageId message, unsigned events) override {
    std::lock_guard lock(m_socketsMutex);
    if ((events & kSocketAllEvents) == 0) {
      m_sockets.erase(socket);
    } else {
      Watch& watch = m_sockets[socket];
      watch.window = window;
      watch.message = message;
      watch.readiness = SelectReadiness(events, IsStreamSocket(socket));
      watch.readStalled = false;
      UpdateNotifiers(socket, watch);
    }
    // What was announced under the old selection is signalled afresh under the new one.
    m_queue.DropReadiness(socket);
  }

  void RearmSocketEvent(int socket, unsigned event) override {
    if (!OnOwnThread()) {
      // Notifiers belong to the facility's thread; a socket it does not watch needs nothing.
      if (IsWatched(socket)) {
        QMetaObject::invokeMethod(&m_dispatcher,
                                  [this, socket, event] { RearmSocketEvent(socket, event); });
      }
      return;
    }
    std::lock_guard lock(m_socketsMutex);
    auto found = m_sockets.find(socket);
    if (found == m_sockets.end()) return;
    if (RearmReadiness(found->second.readiness, event)) found->second.readStalled = false;
    UpdateNotifiers(socket, found->second);
  }

  void ForgetSocket(int socket) override {
    if (!OnOwnThread()) {
      if (IsWatched(socket)) {
        QMetaObject::invokeMethod(&m_dispatcher, [this, socket] { ForgetSocket(socket); });
      }
      return;
    }
    std::lock_guard lock(m_socketsMutex);
    m_sockets.erase(socket);
    m_queue.DropReadiness(socket);
  }

  bool NestedWait(const std::function<bool(bool queueEmpty)>& finished,
                  std::optional<std::chrono::milliseconds> timeout) override {
    ActiveWait wait(finished, CurrentLoopLevel() + 1, m_dispatched);
    QTimer timer;
    if (timeout) {
      timer.setSingleShot(true);
      timer.setTimerType(Qt::PreciseTimer);
      QObject::connect(&timer, &QTimer::timeout, [&wait] { End(wait, 1); });
      timer.start(*timeout);
    }
    m_waits.push_back(&wait);
    int result = wait.loop.exec();
    m_waits.pop_back();
    // The messages that this wait's loop left alone go to the loop it returns to.
    for (int i = 0; i < wait.leftMessages; ++i)
      QCoreApplication::postEvent(&m_dispatcher, new QEvent(MessageEventType()));
    return result == 0;
  }

  void DispatchOne() {
    ActiveWait* wait = m_waits.empty() ? nullptr : m_waits.back();
    // An ended wait's own loop is on its way out and dispatches no more of our messages.
    if (wait != nullptr && wait->ended && CurrentLoopLevel() == wait->loopLevel) {
      ++wait->leftMessages;
      return;
    }
    std::optional<Message> message = m_queue.Pop();
    if (!message) return;  // withdrawn after it was posted
    ++m_dispatched;
    Dispatch(*message);
    if (wait == nullptr || wait->ended) return;
    if (wait->finished(false) || (m_queue.Empty() && wait->finished(true))) End(*wait, 0);
  }

 protected:
  void WindowDestroyed(WindowHandle window) override {
    std::lock_guard lock(m_socketsMutex);
    std::erase_if(m_sockets, [window](const auto& entry) { return entry.second.window == window; });
    m_queue.DropWindow(window);
  }

 private:
  struct Watch {
    WindowHandle window = 0;
    MessageId message = 0;
    SocketReadiness readiness;
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
    // The read notifier fired for input that no armed condition wants (a stream whose end is
    // watched while unread data is waiting): it stays off until the program acts on the socket.
    bool readStalled = false;
  };

  struct ActiveWait {
    ActiveWait(const std::function<bool(bool)>& check, int level, std::uint64_t dispatched)
        : finished(check), loopLevel(level), dispatchedBefore(dispatched) {}
    const std::function<bool(bool)>& finished;
    QEventLoop loop;
    const int loopLevel;                   // the thread's loop level while `loop` runs
    const std::uint64_t dispatchedBefore;  // m_dispatched when the wait began
    bool ended = false;                    // answered or timed out; `loop` is told to exit
    int leftMessages = 0;                  // message events that reached `loop` after it ended
  };

  static void End(ActiveWait& wait, int result) {
    wait.ended = true;
    wait.loop.exit(result);
  }

  // Between two rounds of Qt's loop: a wait that has seen a message is asked again, since what ran
  // meanwhile may have done its work.
  void AskIdle() {
    if (m_waits.empty()) return;
    ActiveWait& wait = *m_waits.back();
    if (wait.ended || m_dispatched == wait.dispatchedBefore) return;
    if (wait.finished(m_queue.Empty())) End(wait, 0);
  }

  bool OnOwnThread() const { return QThread::currentThread() == m_dispatcher.thread(); }

  bool IsWatched(int socket) {
    std::lock_guard lock(m_socketsMutex);
    return m_sockets.count(socket) != 0;
  }

  void Enqueue(const Message& message, int readinessSocket) {
    m_queue.Push(message, readinessSocket);
    QCoreApplication::postEvent(&m_dispatcher, new QEvent(MessageEventType()));
  }

  // Called with m_socketsMutex held, on the facility's thread.
  void UpdateNotifiers(int socket, Watch& watch) {
    short events = PollEventsFor(watch.readiness);
    bool wantRead = (events & (POLLIN | POLLRDHUP)) && !watch.readStalled;
    bool wantWrite = events & POLLOUT;
    if (wantRead && !watch.read) watch.read = MakeNotifier(socket, QSocketNotifier::Read);
    if (wantWrite && !watch.write) watch.write = MakeNotifier(socket, QSocketNotifier::Write);
    if (watch.read) watch.read->setEnabled(wantRead);
    if (watch.write) watch.write->setEnabled(wantWrite);
  }

  std::unique_ptr<QSocketNotifier> MakeNotifier(int socket, QSocketNotifier::Type type) {
    auto notifier = std::make_unique<QSocketNotifier>(socket, type);
    notifier->setEnabled(false);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &m_dispatcher,
                     [this, socket, type] { OnActivated(socket, type); });
    return notifier;
  }

  void OnActivated(int socket, QSocketNotifier::Type type) {
    std::lock_guard lock(m_socketsMutex);
    auto found = m_sockets.find(socket);
    if (found == m_sockets.end()) return;
    Watch& watch = found->second;
    pollfd polled{socket, PolledEvents(watch.readiness), 0};
    if (polled.events != 0 && poll(&polled, 1, 0) > 0) {
      for (const ReadinessNotice& notice :
           ObserveSocket(socket, watch.readiness, polled.events, polled.revents)) {
        Enqueue(Message{watch.window, watch.message, static_cast<WParam>(socket),
                        ReadinessLParam(notice)},
                socket);
      }
    } else if (type == QSocketNotifier::Read && !(polled.events & POLLIN)) {
      watch.readStalled = true;
    }
    UpdateNotifiers(socket, watch);
  }

  MessageDispatcher m_dispatcher;
  MessageQueue m_queue;
  std::mutex m_socketsMutex;
  std::map<int, Watch> m_sockets;
  std::vector<ActiveWait*> m_waits;  // innermost last
  std::uint64_t m_dispatched = 0;    // our messages dispatched so far
};

void MessageDispatcher::customEvent(QEvent* event) {
  if (event->type() == MessageEventType()) m_facility.DispatchOne();
}

}  // namespace

std::unique_ptr<MessageFacility> MakeQtMessageFacility() {
  return std::make_unique<QtMessageFacility>();
}

}  // namespace platform
