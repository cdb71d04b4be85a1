#include "platform/loopback_peer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/sockets.h"

namespace platform {
namespace {

// A listener on 127.0.0.1 and a connection to it from `connect` (run here or in a child).
class LoopbackPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_listener = BoundLoopbackSocket(SOCK_STREAM, 0);
    ASSERT_GE(m_listener, 0);
    ASSERT_EQ(::listen(m_listener, 4), 0);
  }
  void TearDown() override { ::close(m_listener); }

  // The kernel completes the connection from the listen queue before accept is called, so one
  // thread can connect first and accept afterwards without blocking itself.
  int ConnectToListener() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(BoundPort(m_listener));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
  }

  int m_listener = -1;
};

TEST_F(LoopbackPeerTest, FindsTheProcessAtTheOtherEnd) {
  const int client = ConnectToListener();
  ASSERT_GE(client, 0);
  const int accepted = ::accept(m_listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  EXPECT_EQ(LoopbackPeerProcess(accepted), ::getpid());
  ::close(client);
  ::close(accepted);

  // The child reports through this pipe whether it connected, 1 or 0. The parent's read blocks
  // until then, so accept is not reached for a connection that failed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  // The child stays in pause to keep its socket open while the parent looks it up; it ends when
  // the parent kills it.
  if (child == 0) {
    const int fd = ConnectToListener();
    char byte = fd >= 0 ? 1 : 0;
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  const int fromChild = ::accept(m_listener, nullptr, nullptr);
  EXPECT_EQ(LoopbackPeerProcess(fromChild), child);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The peer is gone: its socket is no longer held by any process.
  EXPECT_EQ(LoopbackPeerProcess(fromChild), std::nullopt);
  ::close(fromChild);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(LoopbackPeerProcessTest, ASocketThatIsNotConnectedHasNoPeer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(LoopbackPeerProcess(fd), std::nullopt);
  ::close(fd);
  // An invalid descriptor gives the same answer as an unconnected socket.
  EXPECT_EQ(LoopbackPeerProcess(-1), std::nullopt);
}

}  // namespace
}  // namespace platform
