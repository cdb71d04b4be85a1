#pragma once
// EventReceiver owns the program's event socket: a UDP socket bound to 127.0.0.1 on a port from
// 1024 to 5000 (or the one asked for), whose read readiness arrives as "wm_Event" messages at a
// hidden "KtEventRcvr" window. Each message leads to reads of the datagrams waiting, up to
// kDatagramsPerReadiness of them, each into a 1024-byte buffer of its own and handed to the sink
// as a MessageReader over the bytes received; the reader and its buffer belong to the receiver and
// are freed when the sink returns. Every datagram is checked on its own, and reception suspended
// by a handler (a request it makes) stops the reading at once.
//
// The socket asks for a receive buffer of kEventReceiveBufferBytes, so that a burst of events
// waits in the kernel instead of being lost; the kernel caps it (net.core.rmem_max) and the
// receiver logs what it got.
//
// Datagrams that do not fit the buffer are dropped whole, never handed on cut; datagrams from a
// sender that is not a loopback address are dropped (ktpmd runs on this machine).
//
// The RPC connections hold event delivery back while any request waits for its reply
// (SuspendEventReception and ResumeEventReception, which count nested calls, over
// SetEventReception on the most recently constructed receiver): datagrams stay queued in the
// socket and are read after the outermost request. A readiness message still queued when reception
// was switched off is ignored, so no datagram reaches the sink while reception is suspended.
//
// The receiver is part of the process-manager client and lives as long as it; its destruction
// destroys the window, which closes the socket.

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>

#include "platform/message_facility.h"
#include "protocol/pm_events.h"
#include "runtime/event_interfaces.h"
#include "runtime/socket_operation.h"

constexpr std::size_t kEventDatagramBufferSize = kEventDatagramLimit;
// About a tenth of a second of events at 100,000 a second, at the kernel's cost per datagram.
constexpr int kEventReceiveBufferBytes = 8 << 20;
// Enough to spare most readiness round trips under a burst, few enough that other messages of the
// program wait little.
constexpr int kDatagramsPerReadiness = 64;
constexpr std::uint16_t kFirstEventPort = 1024;
constexpr std::uint16_t kLastEventPort = 5000;

// The "wm_Event" message number (registered on first use).
platform::MessageId EventMessage();

// True for a sender whose datagrams are taken: a loopback address.
bool AcceptEventSender(const sockaddr* sender, socklen_t length);

class EventReceiver {
 public:
  // The ports searched when Open is asked for port 0; the defaults are the program's range.
  explicit EventReceiver(std::uint16_t firstPort = kFirstEventPort,
                         std::uint16_t lastPort = kLastEventPort);
  ~EventReceiver();
  EventReceiver(const EventReceiver&) = delete;
  EventReceiver& operator=(const EventReceiver&) = delete;

  // requestedPort 0: the first port of the range that binds; otherwise that port, tried once.
  // An open receiver is not opened again (false).
  bool Open(std::uint16_t requestedPort);
  std::uint16_t Port() const { return m_port; }
  // Not owned; may be null.
  void SetSink(EventSink* sink) { m_sink = sink; }
  // The work of SetEventReception for this receiver.
  bool SetReception(bool on);
  // One readiness message: the waiting datagrams read and handed on, one by one.
  void ReadDatagrams();
  // Closes the socket and ends this receiver's socket-library use when open.
  void Close();

  bool IsOpen() const { return m_open; }
  bool IsNotifying() const { return m_notifying; }
  platform::WindowHandle Window() const { return m_window; }
  SocketOperation LastFailure() const { return m_lastFailure; }
  int LastSocketError() const { return m_lastSocketError; }

 private:
  void ReportFailure(SocketOperation operation, const char* checkpoint, int error);
  void AskForBurstBuffer();
  // Reads one datagram and hands it on; false when nothing was waiting or the read failed.
  bool ReadDatagram();
  bool BindPort(std::uint16_t port);
  void CloseSocketAndCleanup();

  platform::WindowHandle m_window = 0;
  const char* m_className = "KtEventRcvr";
  bool m_open = false;
  bool m_notifying = false;
  int m_socket = -1;
  std::uint16_t m_port = 0;
  EventSink* m_sink = nullptr;
  SocketOperation m_lastFailure = SocketOperation::None;
  int m_lastSocketError = 0;
  int m_bindError = 0;
  std::uint16_t m_firstPort;
  std::uint16_t m_lastPort;
  // Set while ReadDatagrams runs: the destructor tells it that the sink destroyed the receiver.
  bool* m_destroyed = nullptr;
};
