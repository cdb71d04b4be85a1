#pragma once
// The process-manager client: the program's link to ktpmd. One shared PmClient, created on first
// use by PmEnsureClient and kept until the program ends, owns the RPC connection to the daemon and
// the event receiver on which the daemon's event datagrams arrive; it is the receiver's sink and
// hands each datagram to the one event dispatcher of the program (created with the first client,
// never freed, attached to every later client).
//
// A client whose start-up fails is discarded at once, together with its connection, window and
// socket; the next library call starts again, so a daemon that has come up meanwhile is found.
// Failures are reported by return values (each function has a fixed fallback) and, when a handler
// is registered, through its OnPmError: 1 when the client could not be set up, 2 when the daemon
// answered with a nonzero result code. Transport failures reach no handler.
//
// Every request has its own writer and reader, released before the operation returns; strings
// read from a reply are freed by the operation that read them.

#include <cstdint>
#include <cstdio>
#include <optional>

#include "protocol/pm_protocol.h"
#include "protocol/wire.h"
#include "runtime/event_dispatcher.h"
#include "runtime/event_interfaces.h"
#include "runtime/event_receiver.h"
#include "runtime/rpc_connection.h"

// Connect's event port that asks for the connection only.
constexpr std::uint16_t kNoEventReceiver = 0xFFFF;
// Names passed to kPmStartProgram are cut to this many characters.
constexpr int kProgramNameLimit = 15;

// The port that ktpmd's locator file names: its first number as an unsigned 16-bit value, as
// scanf's %hu reads it. Nothing when the text holds no number.
std::optional<std::uint16_t> ReadPmLocatorPort(std::FILE* file);

class PmClient : public EventSink {
 public:
  // The receiver searches firstPort to lastPort when asked for port 0.
  explicit PmClient(std::uint16_t firstPort = kFirstEventPort,
                    std::uint16_t lastPort = kLastEventPort)
      : m_receiver(firstPort, lastPort) {}
  ~PmClient() override = default;
  PmClient(const PmClient&) = delete;
  PmClient& operator=(const PmClient&) = delete;

  // Reads ktpmd's port from "ktpmd.dat", opens the connection and, unless eventPort is
  // kNoEventReceiver, the event receiver on eventPort (0: the receiver chooses).
  bool Connect(std::uint16_t eventPort);
  void Disconnect();
  // The result-code rule: negative when the exchange failed; otherwise the reply's cursor stands
  // behind the result code.
  int Call(MessageWriter& request, MessageReader& reply);
  std::int32_t LastResult() const { return m_lastResult; }
  std::uint16_t EventPort() const { return m_receiver.Port(); }
  void Deliver(MessageReader& datagram) override;
  void AttachDispatcher(EventDispatcherBase* dispatcher) { m_dispatcher = dispatcher; }

  // kPmRegister: the registered flag, false when the call failed.
  bool Register(std::int32_t programNumber, const char* name, std::int32_t extra1,
                std::int32_t extra2, bool windowsPlatform);
  // kPmGetEventId: the id, 0 when the call failed or the reply holds none.
  std::int32_t GetEventId(const char* eventName);
  // kPmProcedure2: only the connection's result is kept.
  void Procedure2();
  // kPmProcedure4 with this client's event port.
  void Procedure4();

  EventReceiver& Receiver() { return m_receiver; }
  RpcConnection& Connection() { return m_connection; }

 private:
  EventReceiver m_receiver;
  RpcConnection m_connection;
  EventDispatcherBase* m_dispatcher = nullptr;
  std::int32_t m_lastResult = 0;
};

bool PmEnsureClient();
// The shared client, or null.
PmClient* PmSharedClient();
// The shared dispatcher, or null before the first client.
EventDispatcher* PmSharedDispatcher();

// Installs the handler, fetches the event ids (every name of the dispatcher's table but
// wm_UpdateDest, one by one in table order) and registers the program. False without installing
// the handler when no client could be made.
bool PmRegister(std::int32_t programNumber, const char* name, std::int32_t extra1,
                std::int32_t extra2, bool windowsPlatform, PmEventHandler* handler);
// Brings the program's window to the front when the daemon knows one; otherwise asks the daemon
// to start it (kPmStartProgram) and runs the command line it answers with, without a shell.
bool PmStartProgram(std::int32_t programNumber, const char* name, std::int32_t extra1,
                    std::int32_t extra2, const char* arguments);
// kPmFindWindow: the window, 0 when none or when the call failed.
std::uint16_t PmFindWindow(std::int32_t programNumber, const char* name);
// kPmProcedure13: the reply's flag, false when the call failed.
bool PmProcedure13(std::int32_t value);
// kPmProcedure15; nothing is answered.
void PmProcedure15(std::int32_t programNumber, const char* name, std::int32_t extra1,
                   std::int32_t extra2);
std::int32_t PmGetEventId(const char* eventName);

// For tests that need a program's first use again: discards the shared client and dispatcher,
// clears the registered handler and restores the event port range.
void PmResetForTesting();
// For tests: the ports that the next shared client's receiver searches, instead of 1024 to 5000.
void PmSetEventPortRangeForTesting(std::uint16_t firstPort, std::uint16_t lastPort);
