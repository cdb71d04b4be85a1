#pragma once
// RpcConnection owns one TCP connection to one daemon on 127.0.0.1 and carries one request and
// its reply at a time. Transact is synchronous for its caller, but runs the message facility's
// nested wait, so the thread's other messages keep being dispatched; all socket input and output
// happens in reaction to "wm_SocketReady" readiness messages for the hidden "KtRpcClnt" window.
//
// Frames in both directions: a 4-byte big-endian body length, then the body. A request body is
// the procedure number and its arguments; a reply body is the result code and the results.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/message_facility.h"
#include "protocol/wire.h"
#include "runtime/socket_operation.h"

constexpr int RpcClosed = -101;
constexpr int RpcFailed = -103;
constexpr int RpcNotConnected = -106;

// The registered message "wm_SocketReady" that carries the connections' readiness notifications.
platform::MessageId SocketReadyMessage();

// A reply longer than this is refused before anything is allocated.
constexpr std::uint32_t kReplyLengthLimit = 32767;

class RpcConnection {
 public:
  RpcConnection() = default;
  // The hidden window is destroyed with the object (which closes the connection).
  ~RpcConnection();
  RpcConnection(const RpcConnection&) = delete;
  RpcConnection& operator=(const RpcConnection&) = delete;

  bool Open(std::uint16_t port);
  bool IsOpen() const { return m_localPort != 0; }
  void Close();
  // 0, RpcClosed, RpcFailed or RpcNotConnected. The reply reader must be empty on entry; the
  // caller releases it afterwards whatever the result. A call on a connection whose call still
  // waits (made by a handler that runs during the wait) is refused at once with RpcFailed and a
  // level-1 line; the waiting call goes on untouched.
  int Transact(MessageWriter& request, MessageReader& reply);
  // One readiness notification; called by the hidden window's procedure.
  void OnSocketEvent(int event);
  int ReportSocketFailure(SocketOperation operation, const char* checkpoint);

  platform::WindowHandle Window() const { return m_window; }
  std::uint16_t LocalPort() const { return m_localPort; }
  // The daemon has closed its end of the connection (a close notice came, or a read met the end
  // of the stream): no request on it can be answered any more, and the client never reconnects.
  bool PeerClosed() const { return m_peerClosed; }
  SocketOperation LastFailedOperation() const { return m_lastFailedOperation; }
  int LastSocketError() const { return m_lastSocketError; }

 private:
  void SendStep();
  void ReceiveStep();
  void DiscardStrayInput();
  bool ReadGaveBytes(ssize_t rc, int error, const char* checkpoint);
  int RecordFailure(SocketOperation operation, const char* checkpoint, int error);
  long ElapsedMilliseconds() const;

  // Implementation state; see rpc_connection.cpp.
  platform::WindowHandle m_window = 0;
  int m_socket = -1;
  SocketOperation m_lastFailedOperation = SocketOperation::None;
  int m_lastSocketError = 0;
  std::uint16_t m_localPort = 0;
  bool m_windowCreated = false;
  MessageWriter* m_request = nullptr;
  bool m_sent = false;
  int m_sendResult = 0;
  MessageReader* m_reply = nullptr;
  enum class ReceiveState { ReadingLength, ReadingBody, Complete };
  ReceiveState m_receiveState = ReceiveState::ReadingLength;
  unsigned char m_lengthPrefix[4] = {};
  std::uint32_t m_replyLength = 0;
  int m_lengthBytesReceived = 0;
  int m_receiveResult = 0;
  // Only for the elapsed milliseconds of log lines; a monotonic wall clock, since the process
  // clock here counts CPU time and would show a waiting call as taking no time.
  std::chrono::steady_clock::time_point m_startTime;
  // The frame being sent and how much of it is out, for sends that the socket takes in parts.
  unsigned char* m_frame = nullptr;
  int m_frameSize = 0;
  int m_frameSent = 0;
  // A refused reply leaves the stream unusable: the connection closes when the call ends.
  bool m_closeAfterCall = false;
  // A readable or closed notification came while no request was out; the readable one is not
  // repeated until the socket is read, so the read follows the next send.
  bool m_readPending = false;
  // A read found the daemon's end of the stream: no reply can come on this connection any more.
  bool m_streamEnded = false;
  // Once set, stays set: see PeerClosed.
  bool m_peerClosed = false;
  // A call of this connection is in its wait.
  bool m_callWaiting = false;
};
