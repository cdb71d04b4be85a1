#include "tools/ktctl/pm_actions.h"

#include <csignal>

#include <chrono>

#include "platform/message_facility.h"
#include "platform/wake_pipe.h"
#include "protocol/pm_protocol.h"
#include "runtime/pm_client.h"
#include "tools/ktctl/pm_event_fields.h"
#include "tools/ktctl/pm_event_printer.h"
#include "tools/ktctl/request_failure.h"

namespace ktctl {
namespace {

// Bounds how long a signal can go unnoticed while no message arrives.
constexpr std::chrono::milliseconds kSignalCheckInterval{100};

// Written inside a signal handler, hence this type; the handler does nothing else.
volatile std::sig_atomic_t g_listenSignalled = 0;

void OnListenSignal(int) {
  g_listenSignalled = 1;
}

bool EnsureClient(std::FILE* err) {
  if (PmEnsureClient()) return true;
  std::fputs(
      "ktctl: cannot reach ktpmd (no \"ktpmd.dat\" in $TEMP, or the daemon is not running)\n", err);
  return false;
}

// The daemon's refusal, when the last request got one.
bool Refused(std::FILE* err) {
  // Reads through the client pointer, so callers run EnsureClient first.
  const std::int32_t result = PmSharedClient()->LastResult();
  if (result == 0) return false;
  // A negative result is a failed transport, a positive one the daemon's own code: -1 prints
  // "request failed (result -1)", 5 prints "answered with result code 5".
  if (result < 0) {
    StatusOfLastResult(result, err);
  } else {
    std::fprintf(err, "ktctl: ktpmd answered with result code %d\n", result);
  }
  return true;
}

}  // namespace

int PmEventIdAction(const std::string& eventName, std::FILE* out, std::FILE* err) {
  if (!EnsureClient(err)) return 1;
  const std::int32_t id = PmGetEventId(eventName.c_str());
  // Checked before printing, so a script finds nothing on `out` when the request failed.
  if (Refused(err)) return 1;
  std::fprintf(out, "%d\n", id);
  return 0;
}

int PmFindWindowAction(std::int32_t program, const std::string& name, std::FILE* out,
                       std::FILE* err) {
  if (!EnsureClient(err)) return 1;
  const std::uint16_t window = PmFindWindow(program, name.c_str());
  if (Refused(err)) return 1;
  std::fprintf(out, "%u\n", unsigned{window});
  return 0;
}

int PmStartAction(std::int32_t program, const std::string& name, const std::string& arguments,
                  std::FILE* out, std::FILE* err) {
  if (!EnsureClient(err)) return 1;
  const bool started = PmStartProgram(program, name.c_str(), -1, -1, arguments.c_str());
  std::fputs(started ? "started\n" : "not started\n", out);
  // The outcome is already printed here; a negative result adds its message and gives 1 whatever
  // `started` says.
  if (StatusOfLastResult(PmSharedClient()->LastResult(), err) != 0) return 1;
  return started ? 0 : 1;
}

int PmListenAction(std::int32_t program, std::FILE* out, std::FILE* err) {
  PmEventPrinter printer(out, err);
  // Caught before registering: once ktpmd knows the listener, a signal must end it cleanly.
  g_listenSignalled = 0;
  platform::CatchTerminationSignals(OnListenSignal);
  int status = 0;
  if (PmRegister(program, nullptr, -1, -1, true, &printer)) {
    std::fprintf(err, "ktctl: listening for program %d on event port %u\n", program,
                 unsigned{PmSharedClient()->EventPort()});
    std::fflush(err);
    // The wait comes back now and then so that a signal, which brings no message, is seen.
    bool lossReported = false;
    while (!printer.CloseNowReceived() && g_listenSignalled == 0) {
      platform::Facility().NestedWait(
          [&](bool) { return printer.CloseNowReceived() || g_listenSignalled != 0; },
          kSignalCheckInterval);
      // The client never reconnects; a restarted ktpmd that restored the registration still
      // sends events to the event port, so the listener says so and goes on listening.
      if (!lossReported && PmSharedClient()->Connection().PeerClosed()) {
        lossReported = true;
        std::fprintf(err,
                     "ktctl: lost the connection to ktpmd; still listening for events on port %u\n",
                     unsigned{PmSharedClient()->EventPort()});
        std::fflush(err);
      }
    }
  } else {
    if (PmSharedClient() != nullptr) StatusOfLastResult(PmSharedClient()->LastResult(), err);
    std::fprintf(err, "ktctl: cannot register program %d with ktpmd\n", program);
    status = 1;
  }
  platform::RestoreTerminationSignals();
  // The printer goes with this function: no later error may reach it.
  SetRegisteredHandler(nullptr);
  return status;
}

int PmSendEventAction(std::int32_t program, const std::string& eventName,
                      const std::vector<std::string>& fields, std::FILE* out, std::FILE* err) {
  MessageWriter eventFields;
  std::string error;
  if (!WriteEventFields(eventName, fields, eventFields, &error)) {
    std::fprintf(err, "ktctl: %s\n", error.c_str());
    return 2;
  }
  protocol::PmSendEventRequest send{program, eventName,
                                    std::vector<unsigned char>(eventFields.Size())};
  eventFields.CopyTo(send.eventFields.data());
  MessageWriter request;
  protocol::EncodeRequest(request, send);
  if (!EnsureClient(err)) return 1;
  MessageReader reply;
  const int result = PmSharedClient()->Call(request, reply);
  if (Refused(err)) return 1;
  protocol::PmNumberReply sent;
  if (result < 0 || !protocol::Decode(reply, sent)) {
    std::fputs("ktctl: ktpmd's answer holds no count\n", err);
    return 1;
  }
  std::fprintf(out, "%d\n", sent.number);
  return 0;
}

}  // namespace ktctl
