#pragma once
// BSD sockets with the original platform's start/end pairing and one-shot readiness re-arming.
//
// SocketStartup and SocketCleanup keep a process-wide use count, so that their pairing is real and
// testable; version 1.1 (0x0101) is always granted. Error codes are errno values. The read and
// send calls below re-arm the readiness notifications of the message facility exactly as the
// original platform does, so code that reacts to readiness messages must use them rather than
// the raw system calls.
//
// Loopback sockets: the daemons, their clients and the tools meet on 127.0.0.1 only, and every
// socket made here is close-on-exec, so that no started program inherits one. The steps are
// separate calls, so that callers can tell which of them failed; each fails with -1 (or port 0)
// and errno set.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <cstdint>

namespace platform {

constexpr std::uint16_t kSocketVersion11 = 0x0101;

// 0 on success, with the granted version in *granted; an error code otherwise.
int SocketStartup(std::uint16_t requestedVersion, std::uint16_t* granted);
// 0 on success; an error code when there was no matching start.
int SocketCleanup();
int SocketUseCount();

// errno of the last failed socket call of this thread.
int LastSocketError();

// recv(2) with MSG_NOSIGNAL semantics; re-arms the readable notification.
ssize_t Recv(int socket, void* buffer, std::size_t length, int flags = 0);
// recvfrom(2); re-arms the readable notification.
ssize_t RecvFrom(int socket, void* buffer, std::size_t length, int flags, sockaddr* from,
                 socklen_t* fromLength);
// send(2) without SIGPIPE; a failure with EWOULDBLOCK re-arms the writable notification.
ssize_t Send(int socket, const void* buffer, std::size_t length, int flags = 0);
// close(2); forgets the socket's notifications first.
int CloseSocket(int socket);

// 127.0.0.1 with the port.
sockaddr_in LoopbackAddress(std::uint16_t port);
// A new IPv4 socket of `type` (SOCK_STREAM, SOCK_DGRAM), close-on-exec, non-blocking on request.
int NewSocket(int type, bool nonBlocking = false);
// Connects the socket to 127.0.0.1:port; a blocking socket waits until the connect completes.
int ConnectLoopback(int socket, std::uint16_t port);
// Binds the socket to 127.0.0.1:port; port 0 takes any free port.
int BindLoopback(int socket, std::uint16_t port);
// The local port of a bound or connected socket; 0 when it has none.
std::uint16_t BoundPort(int socket);
// A new blocking stream socket connected to 127.0.0.1:port, for the tools and tests that speak
// to a daemon directly; -1 when that fails (nothing is left open).
int ConnectedLoopbackSocket(std::uint16_t port);
// A new socket of `type` bound to 127.0.0.1:port; -1 when that fails (nothing is left open).
int BoundLoopbackSocket(int type, std::uint16_t port, bool nonBlocking = false);

// Asks for a receive buffer of `bytes` (the kernel may grant less, or double it for its own
// bookkeeping); the size granted, or -1 when it cannot be read.
int AskReceiveBuffer(int socket, int bytes);
// The bytes waiting to be read on a stream socket; -1 when that cannot be asked.
int QueuedInputBytes(int socket);
// sendto(2) of one datagram to 127.0.0.1:port, without SIGPIPE.
ssize_t SendDatagramToLoopback(int socket, const void* datagram, std::size_t length,
                               std::uint16_t port, int flags = 0);

// The daemons' own server sockets, which no message facility watches: nothing is re-armed or
// forgotten for them.
//
// Lets a listening socket bind its port again at once after a restart (SO_REUSEADDR).
int AllowAddressReuse(int socket);
// Sends each write at once instead of coalescing small ones (TCP_NODELAY).
int SendWithoutDelay(int socket);
// listen(2) with the system's longest queue.
int StartListening(int socket);
// The next waiting connection, non-blocking and close-on-exec, with its peer's address; -1 with
// errno when there is none or the accept fails.
int AcceptConnection(int listeningSocket, sockaddr_in* peer);
// recv(2) and send(2) (without SIGPIPE) as they are.
ssize_t ReceiveBare(int socket, void* buffer, std::size_t length);
ssize_t SendBare(int socket, const void* buffer, std::size_t length);
// close(2).
int CloseBareSocket(int socket);

// True for 127.0.0.0/8 and ::1 (and IPv4-mapped loopback).
bool IsLoopbackAddress(const sockaddr* address, socklen_t length);

}  // namespace platform
