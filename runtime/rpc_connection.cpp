#include "runtime/rpc_connection.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sockets.h"
#include "runtime/diag_log.h"
#include "runtime/event_reception.h"

namespace {

constexpr const char* kWindowClassName = "KtRpcClnt";

platform::MessageResult RpcWindowProcedure(platform::WindowHandle window,
                                           platform::MessageId message, platform::WParam,
                                           platform::LParam lParam) {
  auto* owner = static_cast<RpcConnection*>(platform::Facility().WindowData(window));
  if (owner != nullptr && message == SocketReadyMessage()) {
    owner->OnSocketEvent(static_cast<int>(platform::ReadinessCode(lParam)));
    return 0;
  }
  if (owner != nullptr && message == platform::kDestroyMessage) {
    owner->Close();
    return 0;
  }
  return 0;
}

bool WouldBlock(int error) {
  return error == EWOULDBLOCK || error == EAGAIN;
}

}  // namespace

platform::MessageId SocketReadyMessage() {
  static const platform::MessageId message = platform::RegisterMessage("wm_SocketReady");
  return message;
}

RpcConnection::~RpcConnection() {
  // Destroying the window closes the connection through its procedure.
  if (m_windowCreated && platform::Facility().IsWindow(m_window)) {
    platform::Facility().DestroyWindow(m_window);
  }
  Close();
  delete[] m_frame;
}

long RpcConnection::ElapsedMilliseconds() const {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - m_startTime)
                               .count());
}

bool RpcConnection::Open(std::uint16_t port) {
  platform::MessageFacility& facility = platform::Facility();
  if (!m_windowCreated) {
    // The class may already exist from another connection of this program.
    if (facility.RegisterClass(kWindowClassName, RpcWindowProcedure)) {
      LogMessage(1, "RegisterClass success");
    } else {
      LogMessage(1, "RegisterClass fails");
    }
    m_window = facility.CreateWindow(kWindowClassName);
    LogMessage(1, "the KtRpcClnt HWND=%d", static_cast<int>(m_window));
    // Without its window no notification could reach the connection.
    if (m_window == 0) return false;
    facility.SetWindowData(m_window, this);
    m_windowCreated = true;
  }
  if (IsOpen()) return true;

  std::uint16_t granted = 0;
  if (int error = platform::SocketStartup(platform::kSocketVersion11, &granted); error != 0) {
    RecordFailure(SocketOperation::WSAStartup, "ckp17", error);
    return false;
  }
  if (granted != platform::kSocketVersion11) {
    RecordFailure(SocketOperation::WSAStartup, "ckp17", 0);
    platform::SocketCleanup();
    return false;
  }

  int socket = platform::NewSocket(SOCK_STREAM);
  if (socket < 0) {
    RecordFailure(SocketOperation::Socket, "ckp16", errno);
    platform::SocketCleanup();
    return false;
  }

  if (platform::ConnectLoopback(socket, port) != 0) {
    RecordFailure(SocketOperation::Connect, "ckp15", errno);
    platform::CloseSocket(socket);
    platform::SocketCleanup();
    return false;
  }

  const std::uint16_t localPort = platform::BoundPort(socket);
  if (localPort == 0) {
    platform::CloseSocket(socket);
    platform::SocketCleanup();
    return false;
  }
  m_socket = socket;
  m_localPort = localPort;
  m_readPending = false;
  m_streamEnded = false;
  facility.SelectSocketEvents(
      m_socket, m_window, SocketReadyMessage(),
      platform::kSocketReadable | platform::kSocketWritable | platform::kSocketClosed);
  return true;
}

void RpcConnection::Close() {
  if (!IsOpen()) return;
  platform::CloseSocket(m_socket);
  platform::SocketCleanup();
  m_socket = -1;
  m_lastFailedOperation = SocketOperation::None;
  m_localPort = 0;
  m_lastSocketError = 0;
  m_readPending = false;
  m_streamEnded = false;
}

int RpcConnection::Transact(MessageWriter& request, MessageReader& reply) {
  // A handler that runs during this connection's wait would take over the waiting call's state.
  if (m_callWaiting) {
    LogMessage(1, "Request refused: a call on this connection is still waiting");
    return RpcFailed;
  }
  m_request = &request;
  m_reply = &reply;
  reply.Release();
  std::memset(m_lengthPrefix, 0, sizeof m_lengthPrefix);
  m_replyLength = 0;
  m_lengthBytesReceived = 0;
  m_sent = false;
  m_receiveState = ReceiveState::ReadingLength;
  m_sendResult = 0;
  m_receiveResult = 0;
  m_closeAfterCall = false;

  if (!IsOpen()) {
    m_request = nullptr;
    m_reply = nullptr;
    return RpcNotConnected;
  }

  m_startTime = std::chrono::steady_clock::now();
  LogMessage(2, "Start Request");
  SuspendEventReception();
  m_callWaiting = true;

  // The send happens in OnSocketEvent like all other socket work.
  platform::Facility().PostMessage(m_window, SocketReadyMessage(),
                                   static_cast<platform::WParam>(m_socket),
                                   platform::kSocketWritable);

  int result = 0;
  platform::Facility().NestedWait([&](bool queueEmpty) {
    if (!IsOpen()) {
      result = RpcNotConnected;
      return true;
    }
    if (m_sendResult != 0) {
      result = m_sendResult;
      return true;
    }
    if (m_receiveResult != 0) {
      result = m_receiveResult;
      return true;
    }
    if (queueEmpty && m_receiveState == ReceiveState::Complete) {
      result = m_receiveResult;
      return true;
    }
    return false;
  });

  // No later socket event may touch this call's request, reply or frame.
  m_request = nullptr;
  m_reply = nullptr;
  delete[] m_frame;
  m_frame = nullptr;
  m_frameSize = 0;
  m_frameSent = 0;
  // A refused reply leaves the rest of its bytes in the stream, which can no longer be trusted.
  if (m_closeAfterCall) Close();
  m_callWaiting = false;
  ResumeEventReception();
  return result;
}

void RpcConnection::OnSocketEvent(int event) {
  switch (static_cast<unsigned>(event)) {
    case platform::kSocketReadable:
      if (m_sent && m_reply != nullptr) {
        ReceiveStep();
      } else {
        // The notification comes only once until the socket is read; the read happens as soon
        // as the request is out.
        m_readPending = true;
      }
      break;
    case platform::kSocketWritable:
      if (m_request != nullptr && !m_sent) {
        SendStep();
        if (m_sent) {
          m_request = nullptr;
          // A close or data that arrived before the send must still be seen by this call.
          // Once the daemon's end of the stream has been read, no reply can come, and the
          // socket will not report it again: the read after the send finds it once more.
          if ((m_readPending || m_streamEnded) && m_receiveResult == 0) {
            m_readPending = false;
            ReceiveStep();
          }
        }
      }
      break;
    case platform::kSocketClosed:
      m_receiveResult = RpcClosed;
      m_peerClosed = true;
      // Between calls this is forgotten at the next call's start; the read that follows the
      // next send sees the close.
      m_readPending = true;
      break;
    default:
      break;
  }
}

void RpcConnection::SendStep() {
  if (m_sendResult != 0) return;
  if (m_frame == nullptr) {
    DiscardStrayInput();
    LogMessage(2, "SendReq, %ldmsec", ElapsedMilliseconds());
    const int n = m_request->Size();
    m_frameSize = n + 4;
    m_frame = new unsigned char[m_frameSize];
    const auto length = static_cast<std::uint32_t>(n);
    m_frame[0] = static_cast<unsigned char>(length >> 24);
    m_frame[1] = static_cast<unsigned char>(length >> 16);
    m_frame[2] = static_cast<unsigned char>(length >> 8);
    m_frame[3] = static_cast<unsigned char>(length);
    m_request->CopyTo(m_frame + 4);
    m_frameSent = 0;
  }
  // The socket may take the frame in parts; after a would-block the next writable notification
  // carries on where this one stopped.
  while (m_frameSent < m_frameSize) {
    ssize_t rc = platform::Send(m_socket, m_frame + m_frameSent, m_frameSize - m_frameSent);
    if (rc < 0) {
      if (WouldBlock(platform::LastSocketError())) return;
      m_sendResult = ReportSocketFailure(SocketOperation::Send, "ckp1");
      break;
    }
    m_frameSent += static_cast<int>(rc);
  }
  if (m_sendResult == 0) m_sent = true;
  delete[] m_frame;
  m_frame = nullptr;
  LogMessage(2, "SendReqDone, %ldmsec", ElapsedMilliseconds());
}

// Bytes that came while no request was out answer nothing this connection asked: read as the
// next reply they would shift every later answer by one. Only what is queued now is read, so a
// peer that keeps sending cannot hold the call here, and an orderly end behind the bytes stays in
// the socket for the read after the send: a close between calls is still honoured.
void RpcConnection::DiscardStrayInput() {
  const int queued = platform::QueuedInputBytes(m_socket);
  if (queued <= 0) return;
  unsigned char buffer[4096];
  long discarded = 0;
  while (discarded < queued) {
    const std::size_t want = std::min(sizeof buffer, static_cast<std::size_t>(queued - discarded));
    ssize_t rc = platform::Recv(m_socket, buffer, want, MSG_DONTWAIT);
    if (rc <= 0) break;
    discarded += rc;
  }
  if (discarded > 0) {
    LogMessage(1, "Discarded %ld stray bytes received since the last reply", discarded);
  }
}

void RpcConnection::ReceiveStep() {
  if (m_receiveState == ReceiveState::ReadingLength) {
    ssize_t rc =
        platform::Recv(m_socket, m_lengthPrefix + m_lengthBytesReceived, 4 - m_lengthBytesReceived);
    const int error = rc < 0 ? platform::LastSocketError() : 0;
    LogMessage(2, "ReceiveResp1, rc=%d, %ldmsec", static_cast<int>(rc), ElapsedMilliseconds());
    if (!ReadGaveBytes(rc, error, "ckp5")) return;
    m_lengthBytesReceived += static_cast<int>(rc);
    if (m_lengthBytesReceived < 4) return;
    m_replyLength = (static_cast<std::uint32_t>(m_lengthPrefix[0]) << 24) |
                    (static_cast<std::uint32_t>(m_lengthPrefix[1]) << 16) |
                    (static_cast<std::uint32_t>(m_lengthPrefix[2]) << 8) |
                    static_cast<std::uint32_t>(m_lengthPrefix[3]);
    if (m_replyLength > kReplyLengthLimit) {
      LogMessage(1, "ckp5: reply length %lu exceeds %lu, connection closed",
                 static_cast<unsigned long>(m_replyLength),
                 static_cast<unsigned long>(kReplyLengthLimit));
      m_receiveResult = RpcFailed;
      m_closeAfterCall = true;
      return;
    }
    m_receiveState = ReceiveState::ReadingBody;
    if (m_replyLength != 0) {
      m_reply->data = new unsigned char[m_replyLength];
      m_reply->cursor = m_reply->data;
      m_reply->length = 0;
    }
  }
  if (m_receiveState == ReceiveState::ReadingBody) {
    // A length of 0 reads 0 bytes, which counts as a close: a reply always holds its result code.
    // The system's recv of 0 bytes would report a would-block on an empty socket, so the read's
    // result is taken as the original platform gives it.
    ssize_t rc = m_replyLength == 0 ? 0
                                    : platform::Recv(m_socket, m_reply->data + m_reply->length,
                                                     m_replyLength - m_reply->length);
    const int error = rc < 0 ? platform::LastSocketError() : 0;
    LogMessage(2, "ReceiveResp2, rc=%d, %ldmsec", static_cast<int>(rc), ElapsedMilliseconds());
    if (m_replyLength == 0) {
      // The stream itself goes on: only this call counts as closed.
      m_receiveResult = RpcClosed;
      return;
    }
    if (!ReadGaveBytes(rc, error, "ckp6")) return;
    m_reply->length += static_cast<std::int32_t>(rc);
    if (static_cast<std::uint32_t>(m_reply->length) == m_replyLength) {
      m_receiveState = ReceiveState::Complete;
    }
  }
}

// A read that would block leaves everything as it is; a failed one or the daemon's close sets the
// receive result.
bool RpcConnection::ReadGaveBytes(ssize_t rc, int error, const char* checkpoint) {
  if (rc > 0) return true;
  if (rc == 0) {
    m_receiveResult = RpcClosed;
    m_streamEnded = true;
    m_peerClosed = true;
  } else if (!WouldBlock(error)) {
    m_receiveResult = RecordFailure(SocketOperation::Recv, checkpoint, error);
  }
  return false;
}

int RpcConnection::ReportSocketFailure(SocketOperation operation, const char* checkpoint) {
  return RecordFailure(operation, checkpoint, platform::LastSocketError());
}

// The error is taken before the read's log line, whose file calls may overwrite it.
int RpcConnection::RecordFailure(SocketOperation operation, const char* checkpoint, int error) {
  m_lastFailedOperation = operation;
  m_lastSocketError = error;
  LogMessage(1, "%s: %s Failed, rc = %d", checkpoint, SocketOperationName(operation),
             m_lastSocketError);
  return RpcFailed;
}
