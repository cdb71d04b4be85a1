#pragma once
// Whole-buffer reads and writes on a blocking socket, for the plain round trips that the
// benchmarks set beside the library's own.

#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>

namespace bench {

inline bool SendAll(int socket, const unsigned char* bytes, std::size_t n) {
  while (n > 0) {
    const ssize_t rc = ::send(socket, bytes, n, MSG_NOSIGNAL);
    if (rc <= 0) return false;
    bytes += rc;
    n -= static_cast<std::size_t>(rc);
  }
  return true;
}

inline bool ReadAll(int socket, unsigned char* into, std::size_t n) {
  while (n > 0) {
    const ssize_t rc = ::recv(socket, into, n, 0);
    if (rc <= 0) return false;
    into += rc;
    n -= static_cast<std::size_t>(rc);
  }
  return true;
}

}  // namespace bench
