#pragma once
// The process at the other end of a TCP connection on 127.0.0.1. TCP sockets carry no peer
// credentials (SO_PEERCRED answers only for local sockets), so the peer's socket is found in the
// kernel's table of TCP sockets (/proc/net/tcp: the entry whose local end is this connection's
// remote end) and its owner among the processes of that entry's user that hold it open. Run once
// per registration, not per request: it reads a directory entry per open descriptor of those
// processes.

#include <sys/types.h>

#include <optional>

namespace platform {

// For a connected AF_INET stream socket; nullopt when the peer's socket or its process cannot
// be found (a peer of another user whose descriptors this process may not read, say). When
// several processes share the socket (a fork), the one with the lowest id.
std::optional<pid_t> LoopbackPeerProcess(int connectedSocket);

}  // namespace platform
