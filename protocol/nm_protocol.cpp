/*
 * Turns the bytes after a procedure number or result code back into request and reply structs, one
 * overload per struct. The argument order in each GetFields call is the wire order, so it must
 * match the PutFields call for the same struct in the header. A false return can leave a struct
 * partly filled, so callers test it before using the fields.
 */
#include "protocol/nm_protocol.h"

namespace protocol {

bool Decode(MessageReader& reader, NmGetIntSettingRequest& request) {
  return GetFields(reader, request.section, request.key, request.defaultValue);
}

bool Decode(MessageReader& reader, NmGetStringSettingRequest& request) {
  return GetFields(reader, request.section, request.key, request.defaultValue);
}

bool Decode(MessageReader& reader, NmQueryPathRequest& request) {
  return GetFields(reader, request.selector, request.fileName);
}

bool Decode(MessageReader& reader, NmSetIntSettingRequest& request) {
  return GetFields(reader, request.section, request.key, request.value);
}

bool Decode(MessageReader& reader, NmSetStringSettingRequest& request) {
  return GetFields(reader, request.section, request.key, request.value);
}

bool Decode(MessageReader&, NmGetInstallDirRequest&) {
  return true;
}

bool Decode(MessageReader& reader, NmListUnitsRequest& request) {
  return GetFields(reader, request.cursor);
}

bool Decode(MessageReader& reader, NmIntReply& reply) {
  return GetFields(reader, reply.value);
}

bool Decode(MessageReader& reader, NmTextReply& reply) {
  return GetFields(reader, reply.text);
}

bool Decode(MessageReader& reader, NmStoredReply& reply) {
  return GetFields(reader, reply.stored);
}

bool Decode(MessageReader& reader, NmListUnitsReply& reply) {
  if (!GetFields(reader, reply.found)) return false;
  // Not found is a complete reply. The unit keeps whatever it held before, so callers must test
  // found as well as the return value.
  if (!reply.found) return true;
  NmUnitEntry& unit = reply.unit;
  // The DLCIs are spelled out one by one, so changing kUnitDlciCount means editing this call and
  // EncodeReply.
  return GetFields(reader, unit.nextCursor, unit.name, unit.address, unit.model, unit.gateway,
                   unit.type, unit.dlci[0], unit.dlci[1], unit.dlci[2], unit.dlci[3], unit.dlci[4],
                   unit.status);
}

bool DecodeUnitName(MessageReader& reader, NmListUnitsReply& reply) {
  // False covers both a reply cut short and one that says not found.
  return GetFields(reader, reply.found) && reply.found &&
         GetFields(reader, reply.unit.nextCursor, reply.unit.name);
}

}  // namespace protocol
