/*
 * Owns one datagram socket for the sender's lifetime and sends each event through it without
 * waiting.
 */
#include "daemons/ktpmd/event_sender.h"

#include <sys/socket.h>

#include "platform/sockets.h"

namespace ktpmd {

EventSender::EventSender() : m_socket(platform::NewSocket(SOCK_DGRAM)) {}

EventSender::~EventSender() {
  if (m_socket >= 0) platform::CloseBareSocket(m_socket);
}

bool EventSender::Send(std::uint16_t port, const std::vector<unsigned char>& datagram) {
  if (m_socket < 0 || port == 0 || datagram.size() > kEventDatagramLimit) return false;
  // With MSG_DONTWAIT a full socket buffer makes this send fail instead of holding up the daemon.
  const ssize_t sent = platform::SendDatagramToLoopback(m_socket, datagram.data(), datagram.size(),
                                                        port, MSG_DONTWAIT);
  return sent == static_cast<ssize_t>(datagram.size());
}

}  // namespace ktpmd
