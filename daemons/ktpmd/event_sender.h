#pragma once
// Sends event datagrams from one UDP socket to ports on 127.0.0.1, never to another address.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/pm_events.h"

namespace ktpmd {

class EventSender {
 public:
  EventSender();
  ~EventSender();
  EventSender(const EventSender&) = delete;
  EventSender& operator=(const EventSender&) = delete;

  bool IsOpen() const { return m_socket >= 0; }
  // True when the whole datagram was handed to the system.
  bool Send(std::uint16_t port, const std::vector<unsigned char>& datagram);

 private:
  int m_socket = -1;
};

}  // namespace ktpmd
