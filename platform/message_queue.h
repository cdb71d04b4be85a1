#pragma once
// The posted-message queue of a message facility: filled from any thread, emptied in order on the
// facility's own thread. A readiness message remembers its socket, so that it can be withdrawn
// when that socket's notifications are switched or the socket is forgotten: what it announced is
// then signalled afresh (or no longer wanted), and a closed socket's number may already name a
// new socket.

#include <deque>
#include <mutex>
#include <optional>

#include "platform/message_facility.h"

namespace platform {

class MessageQueue {
 public:
  static constexpr int kNoSocket = -1;

  void Push(const Message& message, int readinessSocket = kNoSocket);
  std::optional<Message> Pop();
  bool Empty() const;
  void DropWindow(WindowHandle window);
  void DropReadiness(int socket);

 private:
  struct Entry {
    Message message;
    int readinessSocket = kNoSocket;
  };
  mutable std::mutex m_mutex;
  std::deque<Entry> m_entries;
};

}  // namespace platform
