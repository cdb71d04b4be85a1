/*
 * Turns program calls into numbered requests to the local ktpmd daemon and routes its event
 * datagrams back to the program. Each free function that talks to the daemon first passes through
 * PmEnsureClient, which builds the shared client on demand, then writes a request, sends it
 * through the client and reads the results in wire order. Events take the other way: the receiver
 * hands a datagram to the client as its sink, which passes it to the shared dispatcher. The shared
 * pointers and port range are plain globals without locking.
 */
#include "runtime/pm_client.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window_front.h"
#include "runtime/call_and_check.h"
#include "runtime/diag_log.h"
#include "runtime/locator_file.h"
#include "runtime/locator_path.h"

namespace {

constexpr const char* kLocatorFileName = "ktpmd.dat";
constexpr const char* kPlatformName = "Windows";

// Both live until the program ends; the dispatcher outlives every discarded client.
PmClient* g_sharedClient = nullptr;
EventDispatcher* g_sharedDispatcher = nullptr;
// Read only when PmEnsureClient constructs a client; a later change does not move a receiver that
// is already open.
std::uint16_t g_firstEventPort = kFirstEventPort;
std::uint16_t g_lastEventPort = kLastEventPort;

// Has the plain function form that CallAndCheck takes as its callback. Without a registered
// handler the code is dropped.
void NotifyPmError(int code) {
  if (PmEventHandler* handler = RegisteredHandler()) handler->OnPmError(code);
}

// Procedures 3, 7 and 15 share this field order, which must match the daemon's reading order.
void PutProgramIdentification(MessageWriter& request, std::int32_t programNumber, const char* name,
                              std::int32_t extra1, std::int32_t extra2) {
  request.PutInt32(programNumber);
  request.PutString(name);
  request.PutInt32(extra1);
  request.PutInt32(extra2);
}

}  // namespace

bool PmClient::Connect(std::uint16_t eventPort) {
  char path[kLocatorPathCapacity];
  if (!LocatorPath(kLocatorFileName, path, sizeof path)) return false;
  std::FILE* file = OpenLocatorFileForReading(path);
  if (file == nullptr) return false;
  unsigned short port = 0;
  const int fields = std::fscanf(file, "%hu", &port);
  std::fclose(file);
  // A locator file without a number names no daemon.
  if (fields != 1) return false;
  if (!m_connection.Open(port)) return false;
  // The connection alone is enough here, so the receiver stays closed and no sink is set.
  if (eventPort == kNoEventReceiver) return true;
  const bool opened = m_receiver.Open(eventPort);
  m_receiver.SetSink(this);
  return opened;
}

// Closes the request connection only; the event receiver is left as it is.
void PmClient::Disconnect() {
  if (m_connection.IsOpen()) m_connection.Close();
}

int PmClient::Call(MessageWriter& request, MessageReader& reply) {
  return CallAndCheck(m_connection, request, reply, m_lastResult, &NotifyPmError);
}

// A datagram that arrives with no dispatcher attached is dropped.
void PmClient::Deliver(MessageReader& datagram) {
  if (m_dispatcher != nullptr) m_dispatcher->Dispatch(datagram);
}

bool PmClient::Register(std::int32_t programNumber, const char* name, std::int32_t extra1,
                        std::int32_t extra2, bool windowsPlatform) {
  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmRegister);
  request.PutUInt16(EventPort());
  request.PutString(windowsPlatform ? kPlatformName : "");
  PutProgramIdentification(request, programNumber, name, extra1, extra2);
  bool registered = false;
  // A failed call or a reply without the flag leaves the initial false in place.
  if (Call(request, reply) >= 0) reply.GetBool(registered);
  return registered;
}

std::int32_t PmClient::GetEventId(const char* eventName) {
  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmGetEventId);
  request.PutString(eventName);
  std::int32_t id = 0;
  if (Call(request, reply) >= 0) reply.GetInt32(id);
  return id;
}

// Goes to Transact directly instead of through Call, so a nonzero result code in the reply is not
// examined and no handler hears of it; m_lastResult gets the transport result, for example 0 or
// RpcClosed.
void PmClient::Procedure2() {
  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmProcedure2);
  m_lastResult = m_connection.Transact(request, reply);
}

void PmClient::Procedure4() {
  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmProcedure4);
  request.PutUInt16(EventPort());
  Call(request, reply);
}

PmClient* PmSharedClient() {
  return g_sharedClient;
}

EventDispatcher* PmSharedDispatcher() {
  return g_sharedDispatcher;
}

bool PmEnsureClient() {
  if (g_sharedClient != nullptr) return true;
  auto client = std::make_unique<PmClient>(g_firstEventPort, g_lastEventPort);
  if (g_sharedDispatcher == nullptr) g_sharedDispatcher = new EventDispatcher;
  // Attached before Connect, because Connect opens the receiver that can bring in datagrams.
  client->AttachDispatcher(g_sharedDispatcher);
  if (client->Connect(0)) {
    LogMessage(1, "Using Port %d for Event", client->EventPort());
    g_sharedClient = client.release();
    return true;
  }
  LogMessage(1, "Failed to initialize communication with ktpmd");
  // The failed client is gone before the handler runs, so a handler that calls the library again
  // starts from a clean state with g_sharedClient still null.
  client.reset();
  NotifyPmError(1);
  return false;
}

bool PmRegister(std::int32_t programNumber, const char* name, std::int32_t extra1,
                std::int32_t extra2, bool windowsPlatform, PmEventHandler* handler) {
  if (!PmEnsureClient()) return false;
  // Installed before the id requests so that their errors reach the new handler; a failed client
  // set-up above reaches only a handler registered earlier.
  SetRegisteredHandler(handler);
  // Entries count from 1. The ids are stored before Register tells the daemon the event port, so
  // the table is filled before this registration can bring events. A failed lookup stores 0.
  for (int entry = 1; entry <= kEventEntryCount; ++entry) {
    if (entry == kEventUpdateDest) continue;
    const std::int32_t id = g_sharedClient->GetEventId(EventDispatcher::EventName(entry));
    g_sharedDispatcher->SetEventId(entry, id);
  }
  return g_sharedClient->Register(programNumber, name, extra1, extra2, windowsPlatform);
}

bool PmStartProgram(std::int32_t programNumber, const char* name, std::int32_t extra1,
                    std::int32_t extra2, const char* arguments) {
  if (!PmEnsureClient()) return false;
  if (const std::uint16_t window = PmFindWindow(programNumber, name); window != 0) {
    platform::BringWindowToFront(window);
    return true;
  }
  // strncpy writes no terminator when the name fills the limit; the zeroed extra byte supplies it.
  // A 20-character name is sent as its first 15, and a null name as an empty string. The window
  // search above used the uncut name.
  char shortName[kProgramNameLimit + 1] = {};
  if (name != nullptr) std::strncpy(shortName, name, kProgramNameLimit);

  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmStartProgram);
  request.PutString(kPlatformName);
  PutProgramIdentification(request, programNumber, shortName, extra1, extra2);
  request.PutString(arguments);
  if (g_sharedClient->Call(request, reply) < 0) return false;

  bool handled = false;
  if (!reply.GetBool(handled)) handled = false;
  char* text = nullptr;
  std::string commandLine;
  // The reader hands over an array that must be freed with delete[], so the text is copied first.
  // It is read even when handled is true, after the flag as the wire order demands.
  if (reply.GetString(text)) {
    commandLine = text;
    delete[] text;
  }
  // The daemon has dealt with the start itself, so nothing is run here.
  if (handled) return true;
  if (commandLine.empty()) {
    LogMessage(1, "CmdLine == null string");
    return false;
  }
  const platform::StartedProcess started = platform::StartProcess(commandLine);
  // Results below 32 count as failures: 31 shows the message box, 32 is a success.
  if (started.result < 32) {
    const std::string message =
        "Cannot start (returned code = " + std::to_string(started.result) + ") " + commandLine;
    platform::ShowMessageBox(message, "debug", platform::kBoxOk);
    return false;
  }
  return true;
}

std::uint16_t PmFindWindow(std::int32_t programNumber, const char* name) {
  if (!PmEnsureClient()) return 0;
  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmFindWindow);
  request.PutInt32(programNumber);
  request.PutString(name);
  std::uint16_t window = 0;
  // Both a failed call and a reply too short for the window end in 0, which callers take as no
  // window.
  if (g_sharedClient->Call(request, reply) >= 0 && !reply.GetUInt16(window)) window = 0;
  return window;
}

bool PmProcedure13(std::int32_t value) {
  if (!PmEnsureClient()) return false;
  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmProcedure13);
  request.PutInt32(value);
  bool flag = false;
  if (g_sharedClient->Call(request, reply) >= 0 && !reply.GetBool(flag)) flag = false;
  return flag;
}

// The platform string follows the identification here, whereas procedures 3 and 7 send it first.
// The caller gets no sign of failure.
void PmProcedure15(std::int32_t programNumber, const char* name, std::int32_t extra1,
                   std::int32_t extra2) {
  if (!PmEnsureClient()) return;
  MessageWriter request;
  MessageReader reply;
  request.PutInt32(kPmProcedure15);
  PutProgramIdentification(request, programNumber, name, extra1, extra2);
  request.PutString(kPlatformName);
  g_sharedClient->Call(request, reply);
}

// An answer of 0 can also mean that no client could be made.
std::int32_t PmGetEventId(const char* eventName) {
  if (!PmEnsureClient()) return 0;
  return g_sharedClient->GetEventId(eventName);
}

// The client goes first because it holds a plain pointer to the dispatcher.
void PmResetForTesting() {
  delete g_sharedClient;
  g_sharedClient = nullptr;
  delete g_sharedDispatcher;
  g_sharedDispatcher = nullptr;
  SetRegisteredHandler(nullptr);
  g_firstEventPort = kFirstEventPort;
  g_lastEventPort = kLastEventPort;
}

// Call this after PmResetForTesting, which puts the default range back, and before the first use
// that creates a client.
void PmSetEventPortRangeForTesting(std::uint16_t firstPort, std::uint16_t lastPort) {
  g_firstEventPort = firstPort;
  g_lastEventPort = lastPort;
}
