#include "platform/sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/message_facility.h"

namespace platform {

namespace {

// Starts that have no matching end yet; it does not go below 0, because SocketCleanup refuses at
// 0.
std::atomic<int> g_socketUseCount{0};

// The version word holds the major number in its low byte, the minor one in its high byte.
bool IsBelowVersion11(std::uint16_t version) {
  // 0x0001 is 1.0 and counts as below; 0x0002 is 2.0 and does not, although its minor number is 0.
  unsigned major = version & 0xFF;
  unsigned minor = version >> 8;
  return major < 1 || (major == 1 && minor < 1);
}

// Re-arming goes through the facility, which may touch errno; the caller's error must survive.
void Rearm(int socket, unsigned event) {
  int saved = errno;
  Facility().RearmSocketEvent(socket, event);
  errno = saved;
}

}  // namespace

int SocketStartup(std::uint16_t requestedVersion, std::uint16_t* granted) {
  // Set before the check, so a refused caller also learns which version there is.
  if (granted != nullptr) *granted = kSocketVersion11;
  // Nothing older than 1.1 is offered; a newer request is granted 1.1, the highest there is.
  if (IsBelowVersion11(requestedVersion)) return ENOTSUP;
  ++g_socketUseCount;
  return 0;
}

int SocketCleanup() {
  // A failed exchange loads the current value into count, so the test for 0 is repeated on it.
  // With a separate test and decrement, two threads ending the last use could both pass the test
  // and take the count to -1.
  int count = g_socketUseCount.load();
  do {
    if (count == 0) return EINVAL;  // no start to match
  } while (!g_socketUseCount.compare_exchange_weak(count, count - 1));
  return 0;
}

int SocketUseCount() {
  return g_socketUseCount.load();
}

int LastSocketError() {
  return errno;
}

ssize_t Recv(int socket, void* buffer, std::size_t length, int flags) {
  ssize_t result = recv(socket, buffer, length, flags | MSG_NOSIGNAL);
  // Re-arming comes after the read, so that data this call is about to take is not reported again.
  // It happens whatever the result, since a failed read also counts as acting on the notification.
  Rearm(socket, kSocketReadable);
  return result;
}

ssize_t RecvFrom(int socket, void* buffer, std::size_t length, int flags, sockaddr* from,
                 socklen_t* fromLength) {
  ssize_t result = recvfrom(socket, buffer, length, flags | MSG_NOSIGNAL, from, fromLength);
  Rearm(socket, kSocketReadable);
  return result;
}

ssize_t Send(int socket, const void* buffer, std::size_t length, int flags) {
  ssize_t result = send(socket, buffer, length, flags | MSG_NOSIGNAL);
  // A send that took even part of the data re-arms nothing: the program can go on sending until a
  // call would block.
  if (result < 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) Rearm(socket, kSocketWritable);
  return result;
}

int CloseSocket(int socket) {
  // Once closed, the number may go to a new socket in another thread, and forgetting it then would
  // drop that socket's notifications.
  Facility().ForgetSocket(socket);
  return close(socket);
}

sockaddr_in LoopbackAddress(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int NewSocket(int type, bool nonBlocking) {
  // Passing the flags with the type sets them as the socket is made, leaving no moment in which
  // another thread's fork and exec could inherit it.
  return socket(AF_INET, type | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
}

int ConnectLoopback(int socket, std::uint16_t port) {
  const sockaddr_in address = LoopbackAddress(port);
  return connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

int BindLoopback(int socket, std::uint16_t port) {
  const sockaddr_in address = LoopbackAddress(port);
  return bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// After a bind to port 0 this tells which port the system chose.
std::uint16_t BoundPort(int socket) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  if (local.sin_family != AF_INET) {
    errno = EAFNOSUPPORT;
    return 0;
  }
  return ntohs(local.sin_port);
}

namespace {

// Closes a socket that failed a step, keeping the step's error.
int Abandon(int socket) {
  const int saved = errno;
  close(socket);
  errno = saved;
  return -1;
}

}  // namespace

int ConnectedLoopbackSocket(std::uint16_t port) {
  const int socket = NewSocket(SOCK_STREAM);
  if (socket < 0) return -1;
  if (ConnectLoopback(socket, port) != 0) return Abandon(socket);
  return socket;
}

int BoundLoopbackSocket(int type, std::uint16_t port, bool nonBlocking) {
  const int socket = NewSocket(type, nonBlocking);
  if (socket < 0) return -1;
  if (BindLoopback(socket, port) != 0) return Abandon(socket);
  return socket;
}

int AskReceiveBuffer(int socket, int bytes) {
  ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  int granted = 0;
  socklen_t length = sizeof granted;
  if (::getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0) return -1;
  return granted;
}

int QueuedInputBytes(int socket) {
  int queued = 0;
  if (::ioctl(socket, FIONREAD, &queued) != 0) return -1;
  return queued;
}

ssize_t SendDatagramToLoopback(int socket, const void* datagram, std::size_t length,
                               std::uint16_t port, int flags) {
  const sockaddr_in to = LoopbackAddress(port);
  return ::sendto(socket, datagram, length, flags | MSG_NOSIGNAL,
                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

int AllowAddressReuse(int socket) {
  const int on = 1;
  return ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

int SendWithoutDelay(int socket) {
  const int on = 1;
  return ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int StartListening(int socket) {
  return ::listen(socket, SOMAXCONN);
}

int AcceptConnection(int listeningSocket, sockaddr_in* peer) {
  socklen_t length = sizeof *peer;
  return ::accept4(listeningSocket, reinterpret_cast<sockaddr*>(peer), &length,
                   SOCK_NONBLOCK | SOCK_CLOEXEC);
}

ssize_t ReceiveBare(int socket, void* buffer, std::size_t length) {
  return ::recv(socket, buffer, length, 0);
}

ssize_t SendBare(int socket, const void* buffer, std::size_t length) {
  return ::send(socket, buffer, length, MSG_NOSIGNAL);
}

int CloseBareSocket(int socket) {
  return ::close(socket);
}

bool IsLoopbackAddress(const sockaddr* address, socklen_t length) {
  if (address == nullptr || length < static_cast<socklen_t>(sizeof(sa_family_t))) return false;
  if (address->sa_family == AF_INET) {
    if (length < static_cast<socklen_t>(sizeof(sockaddr_in))) return false;
    sockaddr_in in4;
    // The length is checked before the copy, so a short address gives false and is not read past
    // its end. Copying avoids relying on the alignment of the caller's pointer.
    std::memcpy(&in4, address, sizeof in4);
    // 0x7F000001 shifted right by 24 gives 127, so the whole block counts, not just one address.
    return (ntohl(in4.sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    if (length < static_cast<socklen_t>(sizeof(sockaddr_in6))) return false;
    sockaddr_in6 in6;
    std::memcpy(&in6, address, sizeof in6);
    if (IN6_IS_ADDR_LOOPBACK(&in6.sin6_addr)) return true;
    // A mapped address keeps its IPv4 part in the last four bytes, so byte 12 is the first octet.
    return IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr) && in6.sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace platform
