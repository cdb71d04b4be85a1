#pragma once
// A block of consecutive UDP ports on 127.0.0.1, all bound by the test until it releases them one
// by one, for tests of the event port search. Blocks are looked for from a start that depends on
// the process, below the system's ephemeral ports, so that tests running at the same time (each
// its own process, in this build or another) hold blocks of their own instead of meeting on fixed
// numbers. Empty() when no block could be found.

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/sockets.h"

class UdpPortBlock {
 public:
  explicit UdpPortBlock(int width) {
    constexpr unsigned kLowest = 20000;
    constexpr unsigned kHighest = 32000;
    const unsigned span = (kHighest - kLowest) / static_cast<unsigned>(width);
    const unsigned start = static_cast<unsigned>(::getpid()) % span;
    for (unsigned tried = 0; tried < span && m_sockets.empty(); ++tried) {
      const unsigned first = kLowest + (start + tried) % span * static_cast<unsigned>(width);
      TryBlock(static_cast<std::uint16_t>(first), width);
    }
  }
  ~UdpPortBlock() {
    for (int socket : m_sockets)
      if (socket >= 0) ::close(socket);
  }
  UdpPortBlock(const UdpPortBlock&) = delete;
  UdpPortBlock& operator=(const UdpPortBlock&) = delete;

  bool Empty() const { return m_sockets.empty(); }
  std::uint16_t First() const { return m_first; }
  std::uint16_t Last() const { return static_cast<std::uint16_t>(m_first + m_sockets.size() - 1); }
  // Frees the port First() + index for the code under test.
  void Release(int index) {
    if (m_sockets[index] >= 0) ::close(m_sockets[index]);
    m_sockets[index] = -1;
  }
  // Frees every port of the block but the first `keep`.
  void ReleaseFrom(int keep) {
    for (int i = keep; i < static_cast<int>(m_sockets.size()); ++i) Release(i);
  }

 private:
  void TryBlock(std::uint16_t first, int width) {
    std::vector<int> sockets;
    for (int i = 0; i < width; ++i) {
      const int socket =
          platform::BoundLoopbackSocket(SOCK_DGRAM, static_cast<std::uint16_t>(first + i));
      if (socket < 0) {
        for (int s : sockets) ::close(s);
        return;
      }
      sockets.push_back(socket);
    }
    m_sockets = std::move(sockets);
    m_first = first;
  }

  std::vector<int> m_sockets;  // -1 for a released port
  std::uint16_t m_first = 0;
};
