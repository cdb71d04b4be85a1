#pragma once
// The process manager's procedures and event datagrams on the wire, one home for both sides: the
// client library, ktpmd, ktctl, the benches and the tests take the numbers from here. A request
// holds the procedure number and then its arguments; a reply holds the result code (0 = success)
// and then its results, in the wire encoding of wire.h (int32, int16, string, flag). A program's
// identification is its number (int32), name (string), extra1 and extra2 (int32).
//
//    2 nothing -> nothing
//    3 register: event port (int16), platform (string), identification -> registered (flag)
//    4 event port (int16) -> nothing
//    7 start: platform (string), identification, argument string -> handled (flag), command line
//      (string)
//   12 event name (string) -> event id (int32)
//   13 int32 -> flag
//   14 program number (int32), name (string) -> window (int16; 0 = none)
//   15 identification, platform (string) -> nothing
//
// Procedures of the substitute ktpmd only, for tools that make the daemon send events:
//
//   1000 send an event: program number (int32), event name (string), then the event's fields to
//        the end of the request -> how many registered programs were sent the datagram (int32)
//   1001 program number (int32) -> how many are registered (int32), then each one's event port
//        (int16)
//
// An event datagram holds the event's id (int32), then its fields; it is at most
// kEventDatagramLimit bytes.

#include <cstddef>
#include <cstdint>

enum PmProcedure : std::int32_t {
  kPmProcedure2 = 2,
  kPmRegister = 3,
  kPmProcedure4 = 4,
  kPmStartProgram = 7,
  kPmGetEventId = 12,
  kPmProcedure13 = 13,
  kPmFindWindow = 14,
  kPmProcedure15 = 15,
  kPmSendEvent = 1000,
  kPmRegisteredCount = 1001,
};

// The largest datagram that a program's event receiver takes.
constexpr std::size_t kEventDatagramLimit = 1024;

// Result code of procedure 1000 for an event whose datagram would exceed the limit.
constexpr std::int32_t kPmResultEventTooLarge = -5;
