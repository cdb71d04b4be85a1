/*
 * Reads the process manager's requests and replies from a MessageReader into their structs, in the
 * order in which the header's encoders write them. Most overloads are a single GetFields call; the
 * list of event ports is read in a loop because its length comes from the wire. Structs without
 * fields consume nothing and always succeed.
 */
#include "protocol/pm_protocol.h"

namespace protocol {

bool Decode(MessageReader&, PmProcedure2Request&) {
  return true;
}

// The program expands to four wire fields, number, name, extra1 and extra2, through the GetField
// overload in the header.
bool Decode(MessageReader& reader, PmRegisterRequest& request) {
  return GetFields(reader, request.eventPort, request.platform, request.program);
}

bool Decode(MessageReader& reader, PmProcedure4Request& request) {
  return GetFields(reader, request.eventPort);
}

bool Decode(MessageReader& reader, PmStartProgramRequest& request) {
  return GetFields(reader, request.platform, request.program, request.arguments);
}

bool Decode(MessageReader& reader, PmGetEventIdRequest& request) {
  return GetFields(reader, request.eventName);
}

bool Decode(MessageReader& reader, PmProcedure13Request& request) {
  return GetFields(reader, request.value);
}

bool Decode(MessageReader& reader, PmFindWindowRequest& request) {
  return GetFields(reader, request.programNumber, request.name);
}

// Here the program precedes the platform, the reverse of the register and start requests.
bool Decode(MessageReader& reader, PmProcedure15Request& request) {
  return GetFields(reader, request.program, request.platform);
}

// eventFields takes all the remaining bytes, so it has to stay last.
bool Decode(MessageReader& reader, PmSendEventRequest& request) {
  return GetFields(reader, request.programNumber, request.eventName, request.eventFields);
}

bool Decode(MessageReader& reader, PmRegisteredCountRequest& request) {
  return GetFields(reader, request.programNumber);
}

bool Decode(MessageReader&, PmEmptyReply&) {
  return true;
}

bool Decode(MessageReader& reader, PmFlagReply& reply) {
  return GetFields(reader, reply.flag);
}

bool Decode(MessageReader& reader, PmStartProgramReply& reply) {
  return GetFields(reader, reply.handled, reply.commandLine);
}

bool Decode(MessageReader& reader, PmNumberReply& reply) {
  return GetFields(reader, reply.number);
}

bool Decode(MessageReader& reader, PmFindWindowReply& reply) {
  return GetFields(reader, reply.window);
}

bool Decode(MessageReader& reader, PmRegisteredCountReply& reply) {
  std::int32_t count = 0;
  // The count is checked before it sizes the vector, at four bytes per port: with 12 bytes left, 3
  // passes and 4 is refused. A refused count leaves eventPorts unchanged.
  if (!GetFields(reader, count) || count < 0 || count > reader.Remaining() / 4) return false;
  reply.eventPorts.assign(static_cast<std::size_t>(count), 0);
  for (std::uint16_t& port : reply.eventPorts) {
    if (!GetFields(reader, port)) return false;
  }
  return true;
}

}  // namespace protocol
