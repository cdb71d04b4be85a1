#include "daemons/ktpmd/pm_procedures.h"

#include <string>
#include <vector>

#include "daemons/ktpmd/event_ids.h"
#include "daemons/server/request_fields.h"
#include "platform/process_identity.h"

namespace ktpmd {
namespace {

using daemons::ConnectionId;
using daemons::GetWireString;
using daemons::kResultShortRequest;
using daemons::kResultSuccess;
using daemons::ReplyWriter;

struct ProgramIdentification {
  std::int32_t number = 0;
  std::string name;
  std::int32_t extra1 = 0;
  std::int32_t extra2 = 0;
};

bool GetIdentification(MessageReader& arguments, ProgramIdentification& out) {
  return arguments.GetInt32(out.number) && GetWireString(arguments, out.name) &&
         arguments.GetInt32(out.extra1) && arguments.GetInt32(out.extra2);
}

std::int32_t Register(PmState& state, ConnectionId connection, MessageReader& arguments,
                      ReplyWriter& results) {
  std::uint16_t port = 0;
  Registration registration;
  ProgramIdentification program;
  if (!arguments.GetUInt16(port) || !GetWireString(arguments, registration.platform) ||
      !GetIdentification(arguments, program))
    return kResultShortRequest;
  registration.programNumber = program.number;
  registration.name = program.name;
  registration.extra1 = program.extra1;
  registration.extra2 = program.extra2;
  registration.eventPort = port;
  if (state.peerProcess) {
    if (const std::optional<pid_t> process = state.peerProcess(connection)) {
      if (const auto start = platform::ProcessStartTime(*process)) {
        registration.process = *process;
        registration.processStart = *start;
      }
    }
  }
  state.registry.Register(connection, std::move(registration));
  results.PutBool(true);
  return kResultSuccess;
}

std::int32_t SetEventPort(PmState& state, ConnectionId connection, MessageReader& arguments) {
  std::uint16_t port = 0;
  if (!arguments.GetUInt16(port)) return kResultShortRequest;
  state.registry.SetEventPort(connection, port);
  return kResultSuccess;
}

std::int32_t StartProgram(PmState& state, MessageReader& arguments, ReplyWriter& results) {
  std::string platform, argument;
  ProgramIdentification program;
  if (!GetWireString(arguments, platform) || !GetIdentification(arguments, program) ||
      !GetWireString(arguments, argument))
    return kResultShortRequest;
  // The client's strings end at a NUL byte; what follows one would not reach the program.
  argument = argument.substr(0, argument.find('\0'));
  const std::string commandLine =
      state.programs.CommandLine(program.number, argument).value_or(std::string());
  results.PutBool(false);
  if (!results.PutString(commandLine)) return daemons::kResultReplyTooLarge;
  return kResultSuccess;
}

std::int32_t GetEventId(MessageReader& arguments, ReplyWriter& results) {
  std::string name;
  if (!GetWireString(arguments, name)) return kResultShortRequest;
  results.PutInt32(EventIdOf(name));
  return kResultSuccess;
}

std::int32_t SendEvent(PmState& state, MessageReader& arguments, ReplyWriter& results) {
  std::int32_t programNumber = 0;
  std::string eventName;
  if (!arguments.GetInt32(programNumber) || !GetWireString(arguments, eventName))
    return kResultShortRequest;
  const std::int32_t id = EventIdOf(eventName);
  std::vector<unsigned char> datagram = {
      static_cast<unsigned char>(static_cast<std::uint32_t>(id) >> 24),
      static_cast<unsigned char>(static_cast<std::uint32_t>(id) >> 16),
      static_cast<unsigned char>(static_cast<std::uint32_t>(id) >> 8),
      static_cast<unsigned char>(static_cast<std::uint32_t>(id))};
  datagram.insert(datagram.end(), arguments.cursor, arguments.cursor + arguments.Remaining());
  if (datagram.size() > kEventDatagramLimit) {
    results.PutInt32(0);
    return kPmResultEventTooLarge;
  }
  std::int32_t sent = 0;
  state.registry.DropEndedProcesses();
  for (const Registration& registration : state.registry.OfProgram(programNumber)) {
    if (state.sender.Send(registration.eventPort, datagram)) ++sent;
  }
  results.PutInt32(sent);
  return kResultSuccess;
}

}  // namespace

void AddPmProcedures(daemons::ProcedureDispatcher& dispatcher, PmState& state) {
  dispatcher.Add(kPmProcedure2,
                 [](ConnectionId, MessageReader&, ReplyWriter&) { return kResultSuccess; });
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
  dispatcher.Add(kPmProcedure13, [](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
    std::int32_t value = 0;
    if (!arguments.GetInt32(value)) return kResultShortRequest;
    results.PutBool(true);
    return kResultSuccess;
  });
  dispatcher.Add(kPmFindWindow, [](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
    ProgramIdentification program;
    if (!arguments.GetInt32(program.number) || !GetWireString(arguments, program.name))
      return kResultShortRequest;
    results.PutUInt16(0);
    return kResultSuccess;
  });
  dispatcher.Add(kPmProcedure15, [](ConnectionId, MessageReader& arguments, ReplyWriter&) {
    ProgramIdentification program;
    std::string platform;
    if (!GetIdentification(arguments, program) || !GetWireString(arguments, platform))
      return kResultShortRequest;
    return kResultSuccess;
  });
  dispatcher.Add(kPmSendEvent,
                 [&state](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
                   return SendEvent(state, arguments, results);
                 });
  dispatcher.Add(
      kPmRegisteredCount, [&state](ConnectionId, MessageReader& arguments, ReplyWriter& results) {
        std::int32_t programNumber = 0;
        if (!arguments.GetInt32(programNumber)) return kResultShortRequest;
        state.registry.DropEndedProcesses();
        const std::vector<Registration> registered = state.registry.OfProgram(programNumber);
        results.PutInt32(static_cast<std::int32_t>(registered.size()));
        for (const Registration& registration : registered)
          results.PutUInt16(registration.eventPort);
        return kResultSuccess;
      });
}

}  // namespace ktpmd
