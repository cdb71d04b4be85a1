#include "daemons/ktpmd/event_sender.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ktpmd {

EventSender::EventSender() : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}

EventSender::~EventSender() {
  if (m_socket >= 0) ::close(m_socket);
}

bool EventSender::Send(std::uint16_t port, const std::vector<unsigned char>& datagram) {
  if (m_socket < 0 || port == 0 || datagram.size() > kEventDatagramLimit) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const ssize_t sent = ::sendto(m_socket, datagram.data(), datagram.size(), MSG_DONTWAIT,
                                reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return sent == static_cast<ssize_t>(datagram.size());
}

}  // namespace ktpmd
