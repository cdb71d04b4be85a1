/*
 * Tries the socket wrappers on real sockets: a Unix socket pair, and stream and datagram sockets
 * on the loopback address. Listeners and receivers mostly ask for port 0, let the kernel choose,
 * and learn the result from BoundPort, so the tests do not depend on a fixed port being free.
 * Errors are compared right after the call that failed, since a later call may overwrite them.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>

#include "platform/poll_message_facility.h"
#include "testing/wait_until.h"

namespace platform {
namespace {

TEST(SocketsTest, StartupAndCleanupPair) {
  // The count covers the whole process and may not start at zero, so the checks compare with this
  // value.
  const int before = SocketUseCount();
  std::uint16_t granted = 0;
  EXPECT_EQ(SocketStartup(kSocketVersion11, &granted), 0);
  EXPECT_EQ(granted, kSocketVersion11);
  EXPECT_EQ(SocketStartup(0x0202, &granted), 0);  // a newer request gets 1.1
  EXPECT_EQ(granted, kSocketVersion11);
  // The low byte of a version is the major number and the high byte the minor one, which is why
  // 1.0 is 0x0001 and 0.1 is 0x0100.
  EXPECT_NE(SocketStartup(0x0001, &granted), 0);  // 1.0 is not offered
  EXPECT_NE(SocketStartup(0x0100, &granted), 0);  // 0.1 neither
  // Of the four requests only the two that were granted count; a refused one must not be paired
  // with a cleanup.
  EXPECT_EQ(SocketUseCount(), before + 2);
  EXPECT_EQ(SocketCleanup(), 0);
  EXPECT_EQ(SocketCleanup(), 0);
  EXPECT_EQ(SocketUseCount(), before);
  // A surplus cleanup is an error only when no use is left. With an earlier use still counted it
  // would succeed and take that one away.
  if (before == 0) {
    EXPECT_NE(SocketCleanup(), 0);
  }
  EXPECT_EQ(SocketUseCount(), before);
}

sockaddr_in V4(const char* text) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, text, &address.sin_addr);
  return address;
}

sockaddr_in6 V6(const char* text) {
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  inet_pton(AF_INET6, text, &address.sin6_addr);
  return address;
}

TEST(SocketsTest, LoopbackAddresses) {
  struct {
    const char* text;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true},        {"127.255.3.4", true}, {"128.0.0.1", false},
      {"10.0.0.1", false},        {"::1", true},         {"::ffff:127.0.0.1", true},
      {"::ffff:10.0.0.1", false}, {"::2", false},
  };
  for (const auto& c : cases) {
    bool result;
    // IPv6 texts contain a colon and IPv4 texts do not, so this picks the address family.
    if (std::string(c.text).find(':') == std::string::npos) {
      sockaddr_in address = V4(c.text);
      result = IsLoopbackAddress(reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
      sockaddr_in6 address = V6(c.text);
      result = IsLoopbackAddress(reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    EXPECT_EQ(result, c.loopback) << c.text;
  }
  sockaddr_in address = V4("127.0.0.1");
  // Four bytes cover the family and the port but none of the address, so the length has to be
  // checked before the address is read.
  EXPECT_FALSE(IsLoopbackAddress(reinterpret_cast<sockaddr*>(&address), 4));  // cut short
  EXPECT_FALSE(IsLoopbackAddress(nullptr, 0));
}

TEST(SocketsTest, CallsKeepTheirErrorAndNeverRaiseSigpipe) {
  int pair[2];
  // Non-blocking, so that receiving from the empty pair fails with EAGAIN instead of waiting
  // forever.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  char byte = 0;
  EXPECT_EQ(Recv(pair[0], &byte, 1), -1);
  EXPECT_EQ(LastSocketError(), EAGAIN);
  close(pair[1]);
  EXPECT_EQ(Send(pair[0], "x", 1), -1);  // a signal would end the test program here
  EXPECT_EQ(LastSocketError(), EPIPE);
  EXPECT_EQ(CloseSocket(pair[0]), 0);
  // Nothing opens a descriptor between the two closes, so the number is still unused and the
  // second one fails.
  EXPECT_EQ(CloseSocket(pair[0]), -1);
  EXPECT_EQ(LastSocketError(), EBADF);
}

// The socket must be open: fcntl's -1 has all bits set and would read as true, here and in
// NonBlocking. Callers check the descriptor first.
bool CloseOnExec(int socket) {
  return (fcntl(socket, F_GETFD) & FD_CLOEXEC) != 0;
}

bool NonBlocking(int socket) {
  return (fcntl(socket, F_GETFL) & O_NONBLOCK) != 0;
}

// A listener on a free loopback port, a client connected to it: both ends name 127.0.0.1, every
// socket is close-on-exec, and the non-blocking one is so.
TEST(LoopbackSocketsTest, ConnectBindAndTheBoundPort) {
  const int listener = BoundLoopbackSocket(SOCK_STREAM, 0, true);
  ASSERT_GE(listener, 0);
  EXPECT_TRUE(CloseOnExec(listener));
  EXPECT_TRUE(NonBlocking(listener));
  ASSERT_EQ(listen(listener, 1), 0);
  const std::uint16_t port = BoundPort(listener);
  ASSERT_NE(port, 0);

  // Connects although nothing has called accept: the kernel completes the connection into the
  // listener's backlog.
  const int client = ConnectedLoopbackSocket(port);
  ASSERT_GE(client, 0);
  EXPECT_TRUE(CloseOnExec(client));
  EXPECT_FALSE(NonBlocking(client));
  // The client was given no port of its own; connecting made the kernel assign one.
  EXPECT_NE(BoundPort(client), 0);
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  ASSERT_EQ(getpeername(client, reinterpret_cast<sockaddr*>(&peer), &length), 0);
  EXPECT_EQ(ntohl(peer.sin_addr.s_addr), INADDR_LOOPBACK);
  EXPECT_EQ(ntohs(peer.sin_port), port);

  const int datagram = BoundLoopbackSocket(SOCK_DGRAM, 0);
  ASSERT_GE(datagram, 0);
  EXPECT_TRUE(CloseOnExec(datagram));
  EXPECT_NE(BoundPort(datagram), 0);
  close(datagram);
  close(client);
  close(listener);
}

TEST(LoopbackSocketsTest, FailuresKeepTheirErrorAndLeaveNothingOpen) {
  const int taken = BoundLoopbackSocket(SOCK_DGRAM, 0);
  ASSERT_GE(taken, 0);
  const std::uint16_t port = BoundPort(taken);
  EXPECT_EQ(BoundLoopbackSocket(SOCK_DGRAM, port), -1);
  EXPECT_EQ(errno, EADDRINUSE);
  // Nobody listens on a port that a datagram socket holds.
  const int refused = ConnectedLoopbackSocket(port);
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(errno, ECONNREFUSED);
  const int fresh = NewSocket(SOCK_STREAM);
  EXPECT_EQ(BoundPort(fresh), 0) << "not bound yet";
  // Port 0 is the result for an unbound socket and for a failed query alike; errno tells the
  // failure apart.
  EXPECT_EQ(BoundPort(-1), 0);
  EXPECT_EQ(errno, EBADF);
  close(fresh);
  close(taken);
}

TEST(LoopbackSocketsTest, ServerSocketsAndTheirOptions) {
  const int listening = BoundLoopbackSocket(SOCK_STREAM, 0, true);
  ASSERT_GE(listening, 0);
  EXPECT_EQ(AllowAddressReuse(listening), 0);
  ASSERT_EQ(StartListening(listening), 0);
  sockaddr_in peer{};
  // The listener is non-blocking, so accepting with no client returns at once.
  EXPECT_LT(AcceptConnection(listening, &peer), 0);  // nobody waits yet
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);

  const int client = ConnectedLoopbackSocket(BoundPort(listening));
  ASSERT_GE(client, 0);
  int served = -1;
  // The accept is retried until it yields a descriptor, which the lambda leaves in served; the
  // successful attempt also fills in peer.
  ASSERT_TRUE(
      kt_testing::WaitUntil([&] { return (served = AcceptConnection(listening, &peer)) >= 0; }));
  EXPECT_TRUE(IsLoopbackAddress(reinterpret_cast<const sockaddr*>(&peer), sizeof peer));
  EXPECT_EQ(SendWithoutDelay(served), 0);
  EXPECT_GT(AskReceiveBuffer(client, 32 * 1024), 0);

  EXPECT_EQ(QueuedInputBytes(client), 0);
  ASSERT_EQ(SendBare(served, "hello", 5), 5);
  // Waits for all five bytes, because a stream may deliver them in parts and the single receive
  // below expects the whole word.
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return QueuedInputBytes(client) == 5; }));
  // Zeroed and longer than the word, so the five bytes received are followed by a terminator for
  // the string comparison.
  char buffer[8] = {};
  EXPECT_EQ(ReceiveBare(client, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "hello");

  EXPECT_EQ(CloseBareSocket(client), 0);
  EXPECT_EQ(CloseBareSocket(served), 0);
  EXPECT_EQ(CloseBareSocket(listening), 0);
  // A closed descriptor gives -1, distinct from the 0 of an open socket with nothing queued.
  EXPECT_EQ(QueuedInputBytes(client), -1);
}

TEST(LoopbackSocketsTest, ADatagramGoesToTheLoopbackPort) {
  const int receiver = BoundLoopbackSocket(SOCK_DGRAM, 0);
  const int sender = NewSocket(SOCK_DGRAM);
  ASSERT_GE(receiver, 0);
  ASSERT_GE(sender, 0);
  // The sender is not bound beforehand; this first send makes the kernel give it a port, which the
  // receiver's view of the origin is compared with below.
  ASSERT_EQ(SendDatagramToLoopback(sender, "event", 5, BoundPort(receiver), MSG_DONTWAIT), 5);
  char buffer[8] = {};
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  EXPECT_EQ(
      recvfrom(receiver, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength),
      5);
  EXPECT_STREQ(buffer, "event");
  EXPECT_EQ(ntohs(from.sin_port), BoundPort(sender));
  close(sender);
  close(receiver);
}

}  // namespace
}  // namespace platform
