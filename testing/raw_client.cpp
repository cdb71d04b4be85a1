/*
 * Sends bytes and frames over one loopback socket and reads replies against a deadline. Each recv
 * comes after WaitReadable, so that the blocking socket does not hold a test past its bound; sends
 * have no such bound. A failed call returns false or nullopt and leaves the socket as it is, until
 * Close, the next Connect or the destructor closes it.
 */
#include "testing/raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "daemons/server/reply_writer.h"
#include "platform/sockets.h"

namespace kt_testing {

using Clock = std::chrono::steady_clock;

namespace {

// Waits until fd has something to read or has closed; false at the end or on an error.
bool WaitReadable(int fd, Clock::time_point end) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    // Cut to whole milliseconds, so 0.6 ms left counts as 0 and ends the wait. A negative timeout,
    // which poll takes as endless, is never passed on.
    if (left.count() <= 0) return false;
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

}  // namespace

RawClient::~RawClient() {
  Close();
}

bool RawClient::Connect(std::uint16_t port) {
  Close();
  m_fd = platform::ConnectedLoopbackSocket(port);
  if (m_fd < 0) return false;
  const int on = 1;
  // Small writes leave at once instead of waiting for earlier ones to be acknowledged.
  setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

bool RawClient::SendBytes(const std::vector<unsigned char>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE and end the test
    // program.
    const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool RawClient::SendFrame(const std::vector<unsigned char>& body) {
  return SendBytes(daemons::FrameOf(body));
}

bool RawClient::ReadExactly(unsigned char* out, std::size_t n, Clock::time_point end) {
  std::size_t got = 0;
  while (got < n) {
    if (!WaitReadable(m_fd, end)) return false;
    const ssize_t count = recv(m_fd, out + got, n - got, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    got += static_cast<std::size_t>(count);
  }
  return true;
}

std::optional<std::vector<unsigned char>> RawClient::ReadFrame(std::chrono::milliseconds bound) {
  if (m_fd < 0) return std::nullopt;
  // One deadline covers both the prefix and the body.
  const auto end = Clock::now() + bound;
  unsigned char prefix[4];
  if (!ReadExactly(prefix, 4, end)) return std::nullopt;
  // Big-endian length of the body alone: 00 00 01 02 gives 258.
  const std::uint32_t length = (std::uint32_t{prefix[0]} << 24) | (std::uint32_t{prefix[1]} << 16) |
                               (std::uint32_t{prefix[2]} << 8) | std::uint32_t{prefix[3]};
  // Checked before the allocation; a refused body stays unread in the socket.
  if (length > 1024 * 1024) return std::nullopt;
  std::vector<unsigned char> body(length);
  if (length > 0 && !ReadExactly(body.data(), length, end)) return std::nullopt;
  return body;
}

std::optional<std::vector<unsigned char>> RawClient::Call(const std::vector<unsigned char>& body) {
  if (!SendFrame(body)) return std::nullopt;
  return ReadFrame();
}

bool RawClient::WaitForClose(std::chrono::milliseconds bound) {
  const auto end = Clock::now() + bound;
  for (;;) {
    if (!WaitReadable(m_fd, end)) return false;
    unsigned char buffer[4096];
    const ssize_t count = recv(m_fd, buffer, sizeof buffer, 0);
    // A reset counts as a close too.
    if (count == 0 || (count < 0 && errno == ECONNRESET)) return true;
    if (count < 0 && errno != EINTR) return false;
  }
}

void RawClient::ShutdownSending() {
  if (m_fd >= 0) shutdown(m_fd, SHUT_WR);
}

void RawClient::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

void LoadReader(MessageReader& reader, const std::vector<unsigned char>& body) {
  auto* block = new unsigned char[body.size() + 1];
  // data() of an empty vector may be null, which memcpy must not get.
  if (!body.empty()) std::memcpy(block, body.data(), body.size());
  reader.Adopt(block, static_cast<std::int32_t>(body.size()));
}

}  // namespace kt_testing
