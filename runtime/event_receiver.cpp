#include "runtime/event_receiver.h"

#include <sys/socket.h>

#include <cerrno>
#include <memory>

#include "platform/sockets.h"
#include "runtime/diag_log.h"
#include "runtime/event_reception.h"

namespace {

EventReceiver* g_mostRecentReceiver = nullptr;
// Calls waiting for their replies, over all connections.
int g_receptionSuspensions = 0;

platform::MessageResult ReceiverWindowProcedure(platform::WindowHandle window,
                                                platform::MessageId message, platform::WParam,
                                                platform::LParam) {
  auto* receiver = static_cast<EventReceiver*>(platform::Facility().WindowData(window));
  if (receiver == nullptr) return 0;
  if (message == EventMessage()) {
    receiver->ReadDatagrams();
  } else if (message == platform::kDestroyMessage) {
    receiver->Close();
  }
  return 0;
}

}  // namespace

platform::MessageId EventMessage() {
  static const platform::MessageId message = platform::RegisterMessage("wm_Event");
  return message;
}

bool AcceptEventSender(const sockaddr* sender, socklen_t length) {
  return platform::IsLoopbackAddress(sender, length);
}

bool SetEventReception(bool on) {
  if (g_mostRecentReceiver == nullptr) return false;
  return g_mostRecentReceiver->SetReception(on);
}

void SuspendEventReception() {
  if (g_receptionSuspensions++ == 0) SetEventReception(false);
}

void ResumeEventReception() {
  if (g_receptionSuspensions > 0 && --g_receptionSuspensions == 0) SetEventReception(true);
}

EventReceiver::EventReceiver(std::uint16_t firstPort, std::uint16_t lastPort)
    : m_firstPort(firstPort), m_lastPort(lastPort) {
  g_mostRecentReceiver = this;
}

EventReceiver::~EventReceiver() {
  if (m_destroyed != nullptr) *m_destroyed = true;
  if (m_window != 0) platform::Facility().DestroyWindow(m_window);
  Close();
  if (g_mostRecentReceiver == this) g_mostRecentReceiver = nullptr;
}

bool EventReceiver::Open(std::uint16_t requestedPort) {
  if (m_open) return false;
  platform::MessageFacility& facility = platform::Facility();
  // The class is registered on every open; a second registration fails and the open goes on.
  if (facility.RegisterClass(m_className, &ReceiverWindowProcedure)) {
    LogMessage(1, "RegisterClass success");
  } else {
    LogMessage(1, "RegisterClass fails");
  }
  if (m_window == 0) {
    m_window = facility.CreateWindow(m_className);
    LogMessage(1, "the KtEventRcvr HWND=%d", static_cast<int>(m_window));
    if (m_window == 0) return false;
    facility.SetWindowData(m_window, this);
  }

  std::uint16_t granted = 0;
  if (platform::SocketStartup(platform::kSocketVersion11, &granted) != 0) return false;
  if (granted != platform::kSocketVersion11) {
    platform::SocketCleanup();
    return false;
  }

  m_socket = platform::NewSocket(SOCK_DGRAM);
  if (m_socket < 0) {
    ReportFailure(SocketOperation::Socket, "ckp10", errno);
    platform::SocketCleanup();
    return false;
  }
  AskForBurstBuffer();

  bool bound = false;
  if (requestedPort != 0) {
    bound = BindPort(requestedPort);
  } else {
    for (unsigned port = m_firstPort; port <= m_lastPort && !bound; ++port) {
      bound = BindPort(static_cast<std::uint16_t>(port));
    }
  }
  if (!bound) {
    ReportFailure(SocketOperation::Bind, "ckp9", m_bindError);
    CloseSocketAndCleanup();
    return false;
  }

  if (!facility.SelectSocketEvents(m_socket, m_window, EventMessage(), platform::kSocketReadable)) {
    ReportFailure(SocketOperation::WSAAsyncSelect, "ckp7", errno);
    CloseSocketAndCleanup();
    m_port = 0;
    return false;
  }
  m_open = true;
  m_notifying = true;
  // Opened by a handler while a call waits: its datagrams wait for the end of that call too.
  if (g_receptionSuspensions > 0) SetReception(false);
  return true;
}

void EventReceiver::AskForBurstBuffer() {
  // An ordinary user's request is capped at net.core.rmem_max (and the kernel doubles what it
  // grants, for its own bookkeeping); a smaller buffer still works, it only holds fewer events.
  const int asked = kEventReceiveBufferBytes;
  LogMessage(1, "the KtEventRcvr receive buffer=%d", platform::AskReceiveBuffer(m_socket, asked));
}

bool EventReceiver::BindPort(std::uint16_t port) {
  if (platform::BindLoopback(m_socket, port) != 0) {
    m_bindError = errno;
    return false;
  }
  m_port = port;
  return true;
}

bool EventReceiver::SetReception(bool on) {
  if (!m_open) return false;
  platform::MessageFacility& facility = platform::Facility();
  if (on) {
    if (m_notifying) return false;
    m_notifying =
        facility.SelectSocketEvents(m_socket, m_window, EventMessage(), platform::kSocketReadable);
    return m_notifying;
  }
  if (!m_notifying) return false;
  if (!facility.SelectSocketEvents(m_socket, m_window, EventMessage(), 0)) return false;
  m_notifying = false;
  return true;
}

void EventReceiver::ReadDatagrams() {
  // A handler's nested message loop may read here again; each level learns of a destruction.
  bool destroyed = false;
  bool* const outer = m_destroyed;
  m_destroyed = &destroyed;
  // A message posted before reception was suspended, or a handler that made a request: the
  // datagrams wait for the resumption.
  for (int read = 0; read < kDatagramsPerReadiness && m_open && m_notifying; ++read) {
    const bool more = ReadDatagram();
    if (destroyed) {
      if (outer != nullptr) *outer = true;
      return;
    }
    if (!more) break;
  }
  m_destroyed = outer;
}

bool EventReceiver::ReadDatagram() {
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kEventDatagramBufferSize);
  sockaddr_storage sender{};
  socklen_t senderLength = sizeof sender;
  // MSG_TRUNC makes the call give the datagram's whole size, so a cut one is recognised.
  const ssize_t size =
      platform::RecvFrom(m_socket, buffer.get(), kEventDatagramBufferSize, MSG_TRUNC,
                         reinterpret_cast<sockaddr*>(&sender), &senderLength);
  if (size < 0) {
    const int error = platform::LastSocketError();
    // Nothing (more) waiting: the queue was read meanwhile, or this message's datagrams are all
    // read. No failure.
    if (error == EWOULDBLOCK || error == EAGAIN) return false;
    ReportFailure(SocketOperation::Recvfrom, "ckp9", error);
    return false;
  }
  if (static_cast<std::size_t>(size) > kEventDatagramBufferSize) {
    ReportFailure(SocketOperation::Recvfrom, "ckp9", EMSGSIZE);
    return true;
  }
  if (!AcceptEventSender(reinterpret_cast<const sockaddr*>(&sender), senderLength)) {
    LogMessage(1, "Event datagram from a non-loopback sender dropped");
    return true;
  }
  if (m_sink == nullptr) return true;
  MessageReader reader;
  reader.data = buffer.get();
  reader.cursor = reader.data;
  reader.length = static_cast<std::int32_t>(size);
  m_sink->Deliver(reader);
  // The buffer is the receiver's: take it back before the reader would free it.
  reader.data = nullptr;
  reader.cursor = nullptr;
  reader.length = 0;
  return true;
}

void EventReceiver::Close() {
  if (!m_open) return;
  CloseSocketAndCleanup();
  m_open = false;
  m_notifying = false;
}

void EventReceiver::CloseSocketAndCleanup() {
  if (m_socket >= 0) platform::CloseSocket(m_socket);
  m_socket = -1;
  platform::SocketCleanup();
}

void EventReceiver::ReportFailure(SocketOperation operation, const char* checkpoint, int error) {
  m_lastFailure = operation;
  m_lastSocketError = error;
  LogMessage(1, "%s: %s Failed, rc = %d", checkpoint, SocketOperationName(operation), error);
}
