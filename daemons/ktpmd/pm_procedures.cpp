/*
 * Answers the process manager's procedures: each handler decodes its request, works on the shared
 * PmState and encodes a reply. Registering also queues the connection in state.unidentified,
 * because finding its process is slow. IdentifyRegistrants empties that queue, either after the
 * replies or as the first step of a procedure that reads the registry.
 */
#include "daemons/ktpmd/pm_procedures.h"

#include <string>
#include <vector>

#include "daemons/ktpmd/event_ids.h"
#include "platform/process_identity.h"

namespace ktpmd {
namespace {

using daemons::ConnectionId;
using daemons::kResultShortRequest;
using daemons::kResultSuccess;
using daemons::ReplyWriter;

// The result tells whether the reply could be encoded. StartProgram, whose command line grows with
// the caller's argument, turns false into kResultReplyTooLarge.
template <class Reply>
bool Answer(ReplyWriter& results, const Reply& reply) {
  return protocol::EncodeReply(results, reply);
}

// Stores the registration first and looks for its process later, since SetProcesses passes over a
// connection that has no registration yet.
std::int32_t Register(PmState& state, ConnectionId connection, MessageReader& arguments,
                      ReplyWriter& results) {
  protocol::PmRegisterRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  Registration registration;
  registration.platform = std::move(request.platform);
  registration.programNumber = request.program.number;
  registration.name = std::move(request.program.name);
  registration.extra1 = request.program.extra1;
  registration.extra2 = request.program.extra2;
  registration.eventPort = request.eventPort;
  state.registry.Register(connection, std::move(registration));
  if (state.peerProcess) {
    // Only the first connection in an empty queue schedules the task, so this test must come
    // before the push_back. Three registrations in one turn give three queue entries but one task.
    // If another procedure empties the queue earlier, the task finds nothing and returns.
    if (state.unidentified.empty() && state.afterReplies)
      state.afterReplies([&state] { IdentifyRegistrants(state); });
    state.unidentified.push_back(connection);
    if (!state.afterReplies) IdentifyRegistrants(state);
  }
  Answer(results, protocol::PmFlagReply{true});
  return kResultSuccess;
}

// A connection that has registered nothing gets kResultSuccess as well; the registry is then left
// as it was.
std::int32_t SetEventPort(PmState& state, ConnectionId connection, MessageReader& arguments) {
  protocol::PmProcedure4Request request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  state.registry.SetEventPort(connection, request.eventPort);
  return kResultSuccess;
}

// Runs nothing itself, but answers with the command line for the caller to run. The argument is
// cut at its first NUL; without one, find gives npos and substr keeps the whole string.
std::int32_t StartProgram(PmState& state, MessageReader& arguments, ReplyWriter& results) {
  protocol::PmStartProgramRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  // The client's strings end at a NUL byte; what follows one would not reach the program.
  const std::string argument = request.arguments.substr(0, request.arguments.find('\0'));
  protocol::PmStartProgramReply reply;
  reply.commandLine =
      state.programs.CommandLine(request.program.number, argument).value_or(std::string());
  if (!Answer(results, reply)) return daemons::kResultReplyTooLarge;
  return kResultSuccess;
}

std::int32_t GetEventId(MessageReader& arguments, ReplyWriter& results) {
  protocol::PmGetEventIdRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  Answer(results, protocol::PmNumberReply{EventIdOf(request.eventName)});
  return kResultSuccess;
}

// Sends one datagram to every registration of the program number. The datagram is built and
// measured before the registry is touched, so an oversized event reaches nobody.
std::int32_t SendEvent(PmState& state, MessageReader& arguments, ReplyWriter& results) {
  protocol::PmSendEventRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  const std::vector<unsigned char> datagram =
      protocol::EventDatagram(EventIdOf(request.eventName), request.eventFields);
  if (datagram.size() > kEventDatagramLimit) {
    Answer(results, protocol::PmNumberReply{0});
    return kPmResultEventTooLarge;
  }
  std::int32_t sent = 0;
  // Identification comes first so that the registry is complete, then restored registrations of
  // ended processes go, so that their ports are not sent to or counted.
  IdentifyRegistrants(state);
  state.registry.DropEndedProcesses();
  for (const Registration& registration : state.registry.OfProgram(request.programNumber)) {
    // Only datagrams handed over in full count: with registrations on ports 4000 and 0, Send
    // refuses port 0 and the answer is at most 1.
    if (state.sender.Send(registration.eventPort, datagram)) ++sent;
  }
  Answer(results, protocol::PmNumberReply{sent});
  return kResultSuccess;
}

// Brings the registry up to date in the same two steps as SendEvent, so both procedures work from
// the same set of registrations.
std::int32_t RegisteredCount(PmState& state, MessageReader& arguments, ReplyWriter& results) {
  protocol::PmRegisteredCountRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  protocol::PmRegisteredCountReply reply;
  IdentifyRegistrants(state);
  state.registry.DropEndedProcesses();
  for (const Registration& registration : state.registry.OfProgram(request.programNumber))
    reply.eventPorts.push_back(registration.eventPort);
  Answer(results, reply);
  return kResultSuccess;
}

// A procedure that only checks its arguments and answers `reply`.
template <class Request, class Reply>
daemons::ProcedureHandler Acknowledge(Reply reply) {
  // The reply is captured by value because the handler is called long after Acknowledge has
  // returned.
  return [reply](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
    Request request;
    if (!protocol::Decode(arguments, request)) return kResultShortRequest;
    Answer(results, reply);
    return kResultSuccess;
  };
}

}  // namespace

// The handlers that need the state capture it by reference, so they all see the same registry and
// queue.
void AddPmProcedures(daemons::ProcedureDispatcher& dispatcher, PmState& state) {
  dispatcher.Add(kPmProcedure2,
                 Acknowledge<protocol::PmProcedure2Request>(protocol::PmEmptyReply{}));
  dispatcher.Add(kPmRegister,
                 [&state](ConnectionId connection, MessageReader& arguments, ReplyWriter& results) {
                   return Register(state, connection, arguments, results);
                 });
  dispatcher.Add(kPmProcedure4,
                 [&state](ConnectionId connection, MessageReader& arguments, ReplyWriter&) {
                   return SetEventPort(state, connection, arguments);
                 });
  dispatcher.Add(kPmStartProgram,
                 [&state](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
                   return StartProgram(state, arguments, results);
                 });
  dispatcher.Add(kPmGetEventId, [](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
    return GetEventId(arguments, results);
  });
  dispatcher.Add(kPmProcedure13,
                 Acknowledge<protocol::PmProcedure13Request>(protocol::PmFlagReply{true}));
  // The substitute tracks no windows.
  dispatcher.Add(kPmFindWindow,
                 Acknowledge<protocol::PmFindWindowRequest>(protocol::PmFindWindowReply{0}));
  dispatcher.Add(kPmProcedure15,
                 Acknowledge<protocol::PmProcedure15Request>(protocol::PmEmptyReply{}));
  dispatcher.Add(kPmSendEvent,
                 [&state](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
                   return SendEvent(state, arguments, results);
                 });
  dispatcher.Add(kPmRegisteredCount,
                 [&state](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
                   return RegisteredCount(state, arguments, results);
                 });
}

void IdentifyRegistrants(PmState& state) {
  if (state.unidentified.empty() || !state.peerProcess) return;
  std::vector<ConnectionId> waiting;
  // Taking the whole queue at once leaves it empty, so the next registration schedules a new task.
  // A connection whose process cannot be found is not queued again; its registration works but is
  // left out of Lasting.
  waiting.swap(state.unidentified);
  // One change for all: each change rewrites the registry file, which waits for the disk.
  std::vector<ProgramRegistry::ProcessOfConnection> found;
  for (const ConnectionId connection : waiting) {
    const std::optional<pid_t> process = state.peerProcess(connection);
    if (!process) continue;
    // The start time is kept with the process id because the system may give the id to another
    // process later.
    if (const auto start = platform::ProcessStartTime(*process))
      found.push_back({connection, *process, *start});
  }
  state.registry.SetProcesses(found);
}

}  // namespace ktpmd
