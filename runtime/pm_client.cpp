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

// A request's text argument: a null one goes out as the empty string.
std::string Argument(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

protocol::ProgramIdentification Identification(std::int32_t programNumber, const char* name,
                                               std::int32_t extra1, std::int32_t extra2) {
  return {programNumber, Argument(name), extra1, extra2};
}

// The request encoded, the call made on the client, the reply decoded as far as it goes; false
// when the call failed. A reply that ends early leaves the fields after the end as they were.
template <class Request, class Reply>
bool CallProcedure(PmClient& client, const Request& request, Reply& reply) {
  MessageWriter writer;
  protocol::EncodeRequest(writer, request);
  MessageReader reader;
  if (client.Call(writer, reader) < 0) return false;
  protocol::Decode(reader, reply);
  return true;
}

}  // namespace

std::optional<std::uint16_t> ReadPmLocatorPort(std::FILE* file) {
  unsigned short port = 0;
  if (std::fscanf(file, "%hu", &port) != 1) return std::nullopt;
  return port;
}

bool PmClient::Connect(std::uint16_t eventPort) {
  char path[kLocatorPathCapacity];
  if (!LocatorPath(kLocatorFileName, path, sizeof path)) return false;
  std::FILE* file = OpenLocatorFileForReading(path);
  if (file == nullptr) return false;
  const std::optional<std::uint16_t> port = ReadPmLocatorPort(file);
  std::fclose(file);
  // A locator file without a number names no daemon.
  if (!port) return false;
  if (!m_connection.Open(*port)) return false;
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
  const protocol::PmRegisterRequest request{EventPort(), windowsPlatform ? kPlatformName : "",
                                            Identification(programNumber, name, extra1, extra2)};
  protocol::PmFlagReply reply;
  CallProcedure(*this, request, reply);
  return reply.flag;
}

std::int32_t PmClient::GetEventId(const char* eventName) {
  protocol::PmNumberReply reply;
  CallProcedure(*this, protocol::PmGetEventIdRequest{Argument(eventName)}, reply);
  return reply.number;
}

void PmClient::Procedure2() {
  MessageWriter request;
  MessageReader reply;
  protocol::EncodeRequest(request, protocol::PmProcedure2Request{});
  m_lastResult = m_connection.Transact(request, reply);
}

void PmClient::Procedure4() {
  protocol::PmEmptyReply reply;
  CallProcedure(*this, protocol::PmProcedure4Request{EventPort()}, reply);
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
  char shortName[kProgramNameLimit + 1] = {};
  if (name != nullptr) std::strncpy(shortName, name, kProgramNameLimit);

  const protocol::PmStartProgramRequest request{
      kPlatformName, Identification(programNumber, shortName, extra1, extra2), Argument(arguments)};
  protocol::PmStartProgramReply reply;
  if (!CallProcedure(*g_sharedClient, request, reply)) return false;
  if (reply.handled) return true;
  // The command line ends at a NUL byte, as the C string that it is run as does.
  const std::string commandLine = reply.commandLine.c_str();
  if (commandLine.empty()) {
    LogMessage(1, "CmdLine == null string");
    return false;
  }
  const platform::StartedProcess started = platform::StartProcess(commandLine);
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
  protocol::PmFindWindowReply reply;
  CallProcedure(*g_sharedClient, protocol::PmFindWindowRequest{programNumber, Argument(name)},
                reply);
  return reply.window;
}

bool PmProcedure13(std::int32_t value) {
  if (!PmEnsureClient()) return false;
  protocol::PmFlagReply reply;
  CallProcedure(*g_sharedClient, protocol::PmProcedure13Request{value}, reply);
  return reply.flag;
}

void PmProcedure15(std::int32_t programNumber, const char* name, std::int32_t extra1,
                   std::int32_t extra2) {
  if (!PmEnsureClient()) return;
  protocol::PmEmptyReply reply;
  CallProcedure(*g_sharedClient,
                protocol::PmProcedure15Request{Identification(programNumber, name, extra1, extra2),
                                               kPlatformName},
                reply);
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
