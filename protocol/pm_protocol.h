#pragma once
// The process manager's procedures on the wire, one home for both sides: the client library,
// ktpmd, ktctl, the benches and the fuzz targets take the numbers and the layouts from here. A
// request holds the procedure number and then its arguments; a reply holds the result code
// (0 = success) and then its results, in the wire encoding of protocol/wire.h (int32, int16,
// string, flag). A program's identification is its number (int32), name (string), extra1 and
// extra2 (int32).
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
// The event datagrams themselves are in protocol/pm_events.h. Encoding and decoding follow the
// rules of protocol/nm_protocol.h: EncodeRequest writes the number and the arguments, EncodeReply
// the results; Decode fills the fields in order up to the first missing one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/wire.h"
#include "protocol/wire_fields.h"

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

// Result code of procedure kPmSendEvent for an event whose datagram would exceed the limit.
constexpr std::int32_t kPmResultEventTooLarge = -5;

namespace protocol {

struct ProgramIdentification {
  std::int32_t number = 0;
  std::string name;
  std::int32_t extra1 = 0;
  std::int32_t extra2 = 0;
  bool operator==(const ProgramIdentification&) const = default;
};

struct PmProcedure2Request {
  static constexpr std::int32_t kProcedure = kPmProcedure2;
  bool operator==(const PmProcedure2Request&) const = default;
};

struct PmRegisterRequest {
  static constexpr std::int32_t kProcedure = kPmRegister;
  std::uint16_t eventPort = 0;
  std::string platform;
  ProgramIdentification program;
  bool operator==(const PmRegisterRequest&) const = default;
};

struct PmProcedure4Request {
  static constexpr std::int32_t kProcedure = kPmProcedure4;
  std::uint16_t eventPort = 0;
  bool operator==(const PmProcedure4Request&) const = default;
};

struct PmStartProgramRequest {
  static constexpr std::int32_t kProcedure = kPmStartProgram;
  std::string platform;
  ProgramIdentification program;
  std::string arguments;
  bool operator==(const PmStartProgramRequest&) const = default;
};

struct PmGetEventIdRequest {
  static constexpr std::int32_t kProcedure = kPmGetEventId;
  std::string eventName;
  bool operator==(const PmGetEventIdRequest&) const = default;
};

struct PmProcedure13Request {
  static constexpr std::int32_t kProcedure = kPmProcedure13;
  std::int32_t value = 0;
  bool operator==(const PmProcedure13Request&) const = default;
};

struct PmFindWindowRequest {
  static constexpr std::int32_t kProcedure = kPmFindWindow;
  std::int32_t programNumber = 0;
  std::string name;
  bool operator==(const PmFindWindowRequest&) const = default;
};

struct PmProcedure15Request {
  static constexpr std::int32_t kProcedure = kPmProcedure15;
  ProgramIdentification program;
  std::string platform;
  bool operator==(const PmProcedure15Request&) const = default;
};

struct PmSendEventRequest {
  static constexpr std::int32_t kProcedure = kPmSendEvent;
  std::int32_t programNumber = 0;
  std::string eventName;
  // The event's fields as the datagram carries them after the id (protocol/pm_events.h).
  std::vector<unsigned char> eventFields;
  bool operator==(const PmSendEventRequest&) const = default;
};

struct PmRegisteredCountRequest {
  static constexpr std::int32_t kProcedure = kPmRegisteredCount;
  std::int32_t programNumber = 0;
  bool operator==(const PmRegisteredCountRequest&) const = default;
};

// The reply of 2, 4 and 15.
struct PmEmptyReply {
  bool operator==(const PmEmptyReply&) const = default;
};

// The reply of 3 (registered) and 13.
struct PmFlagReply {
  bool flag = false;
  bool operator==(const PmFlagReply&) const = default;
};

struct PmStartProgramReply {
  bool handled = false;
  // For the caller to run when the daemon did not handle the start; empty for an unknown program.
  std::string commandLine;
  bool operator==(const PmStartProgramReply&) const = default;
};

// The reply of 12 (the event id) and 1000 (how many were sent the datagram).
struct PmNumberReply {
  std::int32_t number = 0;
  bool operator==(const PmNumberReply&) const = default;
};

struct PmFindWindowReply {
  std::uint16_t window = 0;
  bool operator==(const PmFindWindowReply&) const = default;
};

// The reply of 1001: the count on the wire is eventPorts.size().
struct PmRegisteredCountReply {
  std::vector<std::uint16_t> eventPorts;
  bool operator==(const PmRegisteredCountReply&) const = default;
};

template <class Writer>
bool PutField(Writer& writer, const ProgramIdentification& program) {
  return PutFields(writer, program.number, program.name, program.extra1, program.extra2);
}

inline bool GetField(MessageReader& reader, ProgramIdentification& program) {
  return GetFields(reader, program.number, program.name, program.extra1, program.extra2);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmProcedure2Request& request) {
  return PutFields(writer, request.kProcedure);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmRegisterRequest& request) {
  return PutFields(writer, request.kProcedure, request.eventPort, request.platform,
                   request.program);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmProcedure4Request& request) {
  return PutFields(writer, request.kProcedure, request.eventPort);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmStartProgramRequest& request) {
  return PutFields(writer, request.kProcedure, request.platform, request.program,
                   request.arguments);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmGetEventIdRequest& request) {
  return PutFields(writer, request.kProcedure, request.eventName);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmProcedure13Request& request) {
  return PutFields(writer, request.kProcedure, request.value);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmFindWindowRequest& request) {
  return PutFields(writer, request.kProcedure, request.programNumber, request.name);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmProcedure15Request& request) {
  return PutFields(writer, request.kProcedure, request.program, request.platform);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmSendEventRequest& request) {
  return PutFields(writer, request.kProcedure, request.programNumber, request.eventName,
                   request.eventFields);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const PmRegisteredCountRequest& request) {
  return PutFields(writer, request.kProcedure, request.programNumber);
}

template <class Writer>
bool EncodeReply(Writer&, const PmEmptyReply&) {
  return true;
}

template <class Writer>
bool EncodeReply(Writer& writer, const PmFlagReply& reply) {
  return PutFields(writer, reply.flag);
}

template <class Writer>
bool EncodeReply(Writer& writer, const PmStartProgramReply& reply) {
  return PutFields(writer, reply.handled, reply.commandLine);
}

template <class Writer>
bool EncodeReply(Writer& writer, const PmNumberReply& reply) {
  return PutFields(writer, reply.number);
}

template <class Writer>
bool EncodeReply(Writer& writer, const PmFindWindowReply& reply) {
  return PutFields(writer, reply.window);
}

template <class Writer>
bool EncodeReply(Writer& writer, const PmRegisteredCountReply& reply) {
  bool all = PutFields(writer, static_cast<std::int32_t>(reply.eventPorts.size()));
  for (const std::uint16_t port : reply.eventPorts) all = PutFields(writer, port) && all;
  return all;
}

bool Decode(MessageReader& reader, PmProcedure2Request& request);
bool Decode(MessageReader& reader, PmRegisterRequest& request);
bool Decode(MessageReader& reader, PmProcedure4Request& request);
bool Decode(MessageReader& reader, PmStartProgramRequest& request);
bool Decode(MessageReader& reader, PmGetEventIdRequest& request);
bool Decode(MessageReader& reader, PmProcedure13Request& request);
bool Decode(MessageReader& reader, PmFindWindowRequest& request);
bool Decode(MessageReader& reader, PmProcedure15Request& request);
// The event's fields are what follows the name, to the end of the request.
bool Decode(MessageReader& reader, PmSendEventRequest& request);
bool Decode(MessageReader& reader, PmRegisteredCountRequest& request);
bool Decode(MessageReader& reader, PmEmptyReply& reply);
bool Decode(MessageReader& reader, PmFlagReply& reply);
bool Decode(MessageReader& reader, PmStartProgramReply& reply);
bool Decode(MessageReader& reader, PmNumberReply& reply);
bool Decode(MessageReader& reader, PmFindWindowReply& reply);
// False for a negative count and for fewer ports than the count says.
bool Decode(MessageReader& reader, PmRegisteredCountReply& reply);

}  // namespace protocol
