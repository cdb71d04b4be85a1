/*
 * Keeps posted messages in arrival order under one mutex, which each method holds from start to
 * end, so threads may push while the facility's thread pops. The Drop methods take entries out of
 * the middle and leave the rest in order.
 */
#include "platform/message_queue.h"

#include <algorithm>

namespace platform {

void MessageQueue::Push(const Message& message, int readinessSocket) {
  std::lock_guard lock(m_mutex);
  m_entries.push_back(Entry{message, readinessSocket});
}

std::optional<Message> MessageQueue::Pop() {
  std::lock_guard lock(m_mutex);
  if (m_entries.empty()) return std::nullopt;
  Message message = m_entries.front().message;
  m_entries.pop_front();
  return message;
}

bool MessageQueue::Empty() const {
  std::lock_guard lock(m_mutex);
  return m_entries.empty();
}

void MessageQueue::DropWindow(WindowHandle window) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_entries, [window](const Entry& entry) { return entry.message.window == window; });
}

// Ordinary posted messages carry kNoSocket (-1), so withdrawing a real socket's readiness leaves
// them queued.
void MessageQueue::DropReadiness(int socket) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_entries,
                [socket](const Entry& entry) { return entry.readinessSocket == socket; });
}

}  // namespace platform
