#pragma once
// The process manager's procedures, answered from the daemon's state (their layouts are in
// protocol/pm_protocol.h):
//
//   kPmProcedure2: (nothing) -> nothing.
//   kPmRegister: event port (int16), platform, program number, name, extra1, extra2 ->
//       registered (true). Kept until the connection closes, and across a restart of the daemon
//       while the registering process runs.
//   kPmProcedure4: event port (int16) -> nothing; changes the port of the connection's
//       registration.
//   kPmStartProgram: platform, program number, name, extra1, extra2, argument string -> handled
//       (false) and the command line for the caller to run; an empty one for an unknown program.
//   kPmGetEventId: event name -> its event id (stable, distinct for the dispatcher's names,
//       never 0).
//   kPmProcedure13: int32 -> true.
//   kPmFindWindow: program number, name -> window (int16): always 0, the substitute tracks no
//       windows.
//   kPmProcedure15: program number, name, extra1, extra2, platform -> nothing.
//
// Procedures of this substitute only, for tools that make the daemon send events:
//
//   kPmSendEvent: program number, event name, then the event's fields, to the end of the
//       request, encoded as the programs' dispatcher reads them -> the number of registered
//       programs of that number that the datagram (the name's id, then the fields) was sent to.
//       A datagram over 1024 bytes is sent to none and answered with kPmResultEventTooLarge.
//   kPmRegisteredCount: program number -> how many programs of that number are registered, then
//       the event port (int16) of each.
//
// Arguments that end early are answered with kResultShortRequest, as every procedure of the
// daemons is.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "daemons/ktpmd/event_sender.h"
#include "daemons/ktpmd/program_registry.h"
#include "daemons/ktpmd/program_table.h"
#include "daemons/server/procedure_dispatcher.h"
#include "protocol/pm_events.h"
#include "protocol/pm_protocol.h"

namespace ktpmd {

struct PmState {
  ProgramRegistry registry;
  ProgramTable programs;
  EventSender sender;
  // The process at the other end of a connection (its peer credentials), for registrations that
  // outlive the daemon; nullopt when it cannot be told.
  std::function<std::optional<pid_t>(daemons::ConnectionId)> peerProcess;
  // Runs work once the replies of this turn are sent. Finding a registering process reads every
  // process's descriptors, which a program starting up need not wait for; without it, the process
  // is found before the reply.
  std::function<void(std::function<void()>)> afterReplies;
  // Registrations whose process is still to be found.
  std::vector<daemons::ConnectionId> unidentified;
};

// Finds the processes of the registrations that wait for one (before anything that shows the
// registry, so that what a caller sees is also what a restarted daemon restores).
void IdentifyRegistrants(PmState& state);

// The state must outlive the dispatcher's use.
void AddPmProcedures(daemons::ProcedureDispatcher& dispatcher, PmState& state);

}  // namespace ktpmd
