#pragma once
// One blocking connection to a daemon that sends a request frame and reads one reply per round
// trip: the plain client that the benchmarks set beside the library's, and the load of the
// throughput measurements.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/blocking_socket_io.h"
#include "daemons/server/reply_writer.h"
#include "platform/sockets.h"

namespace bench {

class BlockingFrameClient {
 public:
  BlockingFrameClient(std::uint16_t port, const std::vector<unsigned char>& body)
      : m_frame(daemons::FrameOf(body)), m_fd(platform::ConnectedLoopbackSocket(port)) {
    const int on = 1;
    if (m_fd >= 0) ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~BlockingFrameClient() {
    if (m_fd >= 0) ::close(m_fd);
  }
  BlockingFrameClient(const BlockingFrameClient&) = delete;
  BlockingFrameClient& operator=(const BlockingFrameClient&) = delete;

  bool Connected() const { return m_fd >= 0; }
  void SetRequest(const std::vector<unsigned char>& body) { m_frame = daemons::FrameOf(body); }
  // False on a broken connection or a reply that is not a success.
  bool RoundTrip() { return RoundTripOf(m_frame); }
  // The same for another frame (daemons::FrameOf of a request body).
  bool RoundTripOf(const std::vector<unsigned char>& frame) {
    unsigned char prefix[4];
    if (!SendAll(m_fd, frame.data(), frame.size()) || !ReadAll(m_fd, prefix, 4)) return false;
    const std::size_t length = (std::size_t{prefix[0]} << 24) | (std::size_t{prefix[1]} << 16) |
                               (std::size_t{prefix[2]} << 8) | std::size_t{prefix[3]};
    if (length < 4 || length > sizeof m_reply) return false;
    if (!ReadAll(m_fd, m_reply, length)) return false;
    return m_reply[0] == 0 && m_reply[1] == 0 && m_reply[2] == 0 && m_reply[3] == 0;
  }

 private:
  std::vector<unsigned char> m_frame;
  int m_fd = -1;
  unsigned char m_reply[32768];
};

}  // namespace bench
