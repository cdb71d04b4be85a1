/*
 * Names a socket step by its position in a table, so the table must keep the order of the enum
 * values.
 */
#include <iterator>

#include "runtime/socket_operation.h"

const char* SocketOperationName(SocketOperation operation) {
  static constexpr const char* kNames[] = {
      "None",       "WSAStartup",     "Socket", "Connect", "Send",   "Shutdown", "Recv",
      "Setsockopt", "WSAAsyncSelect", "Listen", "Bind",    "Accept", "Recvfrom",
  };
  // A negative value turns into a huge index, so one comparison rejects both ends.
  const auto index = static_cast<unsigned>(operation);
  return index < std::size(kNames) ? kNames[index] : "None";
}
