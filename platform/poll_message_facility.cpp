// The poll(2) facility. Posted messages wait in a queue that any thread may fill; an eventfd wakes
// the poll when a message is posted or a condition re-armed from elsewhere. Readiness is turned
// into queued messages only while the queue is empty, i.e. when the thread would block, so a
// condition is observed in the state the program left it in.
//
// The eventfd is written only while the facility's thread is in (or about to enter) its poll: a
// post or re-arm from the thread itself, or from another thread while this one is busy, is seen by
// the look at the queue and the armed conditions that comes before every poll. An RPC call would
// otherwise pay a write for its own post, one for its read's re-arm and a read and a poll more to
// drain them.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/message_queue.h"
#include "platform/poll_message_facility.h"
#include "platform/socket_readiness.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct SocketWatch {
  WindowHandle window = 0;
  MessageId message = 0;
  SocketReadiness readiness;
};

// Milliseconds for poll(2): -1 without deadline, rounded up so that the wait never ends early.
int PollTimeout(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  auto left = *deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > INT32_MAX ? INT32_MAX : static_cast<int>(ms);
}

class PollMessageFacility final : public MessageFacility {
 public:
  PollMessageFacility() : m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~PollMessageFacility() override {
    if (m_wakeFd >= 0) close(m_wakeFd);
  }

  bool PostMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override {
    if (!IsWindow(window)) return false;
    m_queue.Push(Message{window, message, wParam, lParam});
    Wake();
    return true;
  }

  void WatchSocket(int socket, WindowHandle window, MessageId message, unsigned events) override {
    {
      std::lock_guard lock(m_socketsMutex);
      if ((events & kSocketAllEvents) == 0) {
        m_sockets.erase(socket);
      } else {
        m_sockets[socket] =
            SocketWatch{window, message, SelectReadiness(events, IsStreamSocket(socket))};
      }
      // What was announced under the old selection is signalled afresh under the new one.
      m_queue.DropReadiness(socket);
    }
    Wake();
  }

  void RearmSocketEvent(int socket, unsigned event) override {
    bool rearmed = false;
    {
      std::lock_guard lock(m_socketsMutex);
      auto found = m_sockets.find(socket);
      if (found != m_sockets.end()) rearmed = RearmReadiness(found->second.readiness, event);
    }
    // The re-arm may come from another thread while this facility's thread sits in poll.
    if (rearmed) Wake();
  }

  void ForgetSocket(int socket) override {
    std::lock_guard lock(m_socketsMutex);
    m_sockets.erase(socket);
    m_queue.DropReadiness(socket);
  }

  bool NestedWait(const std::function<bool(bool queueEmpty)>& finished,
                  std::optional<std::chrono::milliseconds> timeout) override {
    std::optional<Clock::time_point> deadline;
    if (timeout) deadline = Clock::now() + *timeout;
    for (;;) {
      while (m_queue.Empty()) {
        int waitMs = PollTimeout(deadline);
        if (waitMs == 0) return false;
        Gather(waitMs);
      }
      while (auto message = m_queue.Pop()) {
        Dispatch(*message);
        if (finished(false)) return true;
        if (deadline && Clock::now() >= *deadline) return false;
      }
      if (finished(true)) return true;
    }
  }

 protected:
  void WindowDestroyed(WindowHandle window) override {
    std::lock_guard lock(m_socketsMutex);
    std::erase_if(m_sockets, [window](const auto& entry) { return entry.second.window == window; });
    m_queue.DropWindow(window);
  }

 private:
  // After a change that the poll must see (a message queued, a condition armed): the change is
  // made first, under its mutex, and only then is m_polling read. Gather sets m_polling before it
  // takes those mutexes to look, so either it sees the change or the change sees m_polling.
  void Wake() {
    if (!m_polling.load()) return;
    std::uint64_t one = 1;
    if (m_wakeFd >= 0) (void)!write(m_wakeFd, &one, sizeof one);
  }

  // One poll over the wake-up and every socket with an armed condition; what it finds is queued.
  void Gather(int waitMs) {
    m_fds.clear();
    m_fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    m_polling.store(true);
    // A message posted since the caller's look would not wake the poll any more.
    if (!m_queue.Empty()) {
      m_polling.store(false);
      return;
    }
    {
      std::lock_guard lock(m_socketsMutex);
      for (const auto& [socket, watch] : m_sockets) {
        short events = PolledEvents(watch.readiness);
        if (events != 0) m_fds.push_back(pollfd{socket, events, 0});
      }
    }
    int ready = poll(m_fds.data(), m_fds.size(), waitMs);
    m_polling.store(false);
    if (ready <= 0) return;  // timeout or EINTR: the caller looks at its deadline again
    if (m_fds[0].revents) {
      std::uint64_t count = 0;
      (void)!read(m_wakeFd, &count, sizeof count);
    }
    std::lock_guard lock(m_socketsMutex);
    for (std::size_t i = 1; i < m_fds.size(); ++i) {
      if (m_fds[i].revents == 0) continue;
      auto found = m_sockets.find(m_fds[i].fd);
      if (found == m_sockets.end()) continue;  // forgotten by another thread meanwhile
      SocketWatch& watch = found->second;
      for (const ReadinessNotice& notice :
           ObserveSocket(m_fds[i].fd, watch.readiness, m_fds[i].events, m_fds[i].revents)) {
        m_queue.Push(Message{watch.window, watch.message, static_cast<WParam>(m_fds[i].fd),
                             ReadinessLParam(notice)},
                     m_fds[i].fd);
      }
    }
  }

  MessageQueue m_queue;
  std::mutex m_socketsMutex;  // re-arming may come from any thread that reads a socket
  std::map<int, SocketWatch> m_sockets;
  int m_wakeFd = -1;
  // The facility's thread is in Gather, from before its last look until its poll has returned.
  std::atomic<bool> m_polling{false};
  // Gather's poll set, kept between calls so that a call allocates nothing.
  std::vector<pollfd> m_fds;
};

}  // namespace

std::unique_ptr<MessageFacility> MakePollMessageFacility() {
  return std::make_unique<PollMessageFacility>();
}

}  // namespace platform
