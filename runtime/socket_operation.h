#pragma once
// The names of socket steps in failure lines ("%s: %s Failed, rc = %d"), shared by the RPC
// connection and the event receiver. The values index the name table; a value outside it is named
// "None".

enum class SocketOperation : int {
  None = 0,
  WSAStartup = 1,
  Socket = 2,
  Connect = 3,
  Send = 4,
  Shutdown = 5,
  Recv = 6,
  Setsockopt = 7,
  WSAAsyncSelect = 8,
  Listen = 9,
  Bind = 10,
  Accept = 11,
  Recvfrom = 12,
};
const char* SocketOperationName(SocketOperation operation);
