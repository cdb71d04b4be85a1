#pragma once
// The network manager's procedures on the wire, one home for both sides: the client library,
// ktnmd, ktctl, the benches and the fuzz targets take the numbers and the layouts from here. A
// request holds the procedure number and then its arguments; a reply holds the result code
// (0 = success) and then its results, in the wire encoding of protocol/wire.h:
//
//   701 read an integer setting: section, key, default (int32) -> value (int32)
//   702 read a text setting: section, key, default (string) -> value (string)
//   710 locate a file: selector (int32), file name -> path (string)
//   711 store an integer setting: section, key, value (int32) -> stored (flag)
//   712 store a text setting: section, key, value (string) -> stored (flag)
//   713 the installation directory: nothing -> directory (string, ending with "/")
//   803 list units: cursor (int32) -> found (flag), then, when found, the next cursor (int32),
//       name, address, model, gateway (strings), type, five DLCIs, status (int32)
//
// Each request and each reply is a struct below. EncodeRequest writes the procedure number and
// the arguments, EncodeReply the results (the result code is the server's to write before them);
// both work over either writer (protocol/wire_fields.h). Decode reads the arguments (the reader
// standing just past the procedure number) or the results (just past the result code): it fills
// the fields in order, stops at the first one that is missing and says whether all were read.
// Bytes after the last field are left unread. Strings keep every byte, a NUL included.

#include <array>
#include <cstdint>
#include <string>

#include "protocol/wire.h"
#include "protocol/wire_fields.h"

enum NmProcedure : std::int32_t {
  kNmGetIntSetting = 701,
  kNmGetStringSetting = 702,
  kNmQueryPath = 710,
  kNmSetIntSetting = 711,
  kNmSetStringSetting = 712,
  kNmGetInstallDir = 713,
  kNmListUnits = 803,
};

// The selector of procedure kNmQueryPath that locates a help document.
constexpr std::int32_t kNmHelpDocumentSelector = 4;

// Result codes of the substitute ktnmd beside those of every daemon (protocol/result_codes.h): a
// store that failed (positive, so that the client reports it and still reads the results, which
// are the defaults), and a section or key that holds a NUL byte (the reply ends after the code).
constexpr std::int32_t kNmResultStoreFailure = 1;
constexpr std::int32_t kNmResultBadSettingName = -6;

namespace protocol {

struct NmGetIntSettingRequest {
  static constexpr std::int32_t kProcedure = kNmGetIntSetting;
  std::string section;
  std::string key;
  std::int32_t defaultValue = 0;
  bool operator==(const NmGetIntSettingRequest&) const = default;
};

struct NmGetStringSettingRequest {
  static constexpr std::int32_t kProcedure = kNmGetStringSetting;
  std::string section;
  std::string key;
  std::string defaultValue;
  bool operator==(const NmGetStringSettingRequest&) const = default;
};

struct NmQueryPathRequest {
  static constexpr std::int32_t kProcedure = kNmQueryPath;
  std::int32_t selector = 0;
  std::string fileName;
  bool operator==(const NmQueryPathRequest&) const = default;
};

struct NmSetIntSettingRequest {
  static constexpr std::int32_t kProcedure = kNmSetIntSetting;
  std::string section;
  std::string key;
  std::int32_t value = 0;
  bool operator==(const NmSetIntSettingRequest&) const = default;
};

struct NmSetStringSettingRequest {
  static constexpr std::int32_t kProcedure = kNmSetStringSetting;
  std::string section;
  std::string key;
  std::string value;
  bool operator==(const NmSetStringSettingRequest&) const = default;
};

struct NmGetInstallDirRequest {
  static constexpr std::int32_t kProcedure = kNmGetInstallDir;
  bool operator==(const NmGetInstallDirRequest&) const = default;
};

struct NmListUnitsRequest {
  static constexpr std::int32_t kProcedure = kNmListUnits;
  std::int32_t cursor = 0;
  bool operator==(const NmListUnitsRequest&) const = default;
};

// The reply of 701.
struct NmIntReply {
  std::int32_t value = 0;
  bool operator==(const NmIntReply&) const = default;
};

// The reply of 702, 710 and 713.
struct NmTextReply {
  std::string text;
  bool operator==(const NmTextReply&) const = default;
};

// The reply of 711 and 712.
struct NmStoredReply {
  bool stored = false;
  bool operator==(const NmStoredReply&) const = default;
};

constexpr int kUnitDlciCount = 5;

// The fields of one unit in the reply of 803, after the found flag.
struct NmUnitEntry {
  std::int32_t nextCursor = 0;
  std::string name;
  std::string address;
  std::string model;
  std::string gateway;
  std::int32_t type = 0;
  std::array<std::int32_t, kUnitDlciCount> dlci = {};
  std::int32_t status = 0;
  bool operator==(const NmUnitEntry&) const = default;
};

// The reply of 803: a unit follows only when found.
struct NmListUnitsReply {
  bool found = false;
  NmUnitEntry unit;
  bool operator==(const NmListUnitsReply&) const = default;
};

template <class Writer>
bool EncodeRequest(Writer& writer, const NmGetIntSettingRequest& request) {
  return PutFields(writer, request.kProcedure, request.section, request.key, request.defaultValue);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const NmGetStringSettingRequest& request) {
  return PutFields(writer, request.kProcedure, request.section, request.key, request.defaultValue);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const NmQueryPathRequest& request) {
  return PutFields(writer, request.kProcedure, request.selector, request.fileName);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const NmSetIntSettingRequest& request) {
  return PutFields(writer, request.kProcedure, request.section, request.key, request.value);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const NmSetStringSettingRequest& request) {
  return PutFields(writer, request.kProcedure, request.section, request.key, request.value);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const NmGetInstallDirRequest& request) {
  return PutFields(writer, request.kProcedure);
}

template <class Writer>
bool EncodeRequest(Writer& writer, const NmListUnitsRequest& request) {
  return PutFields(writer, request.kProcedure, request.cursor);
}

template <class Writer>
bool EncodeReply(Writer& writer, const NmIntReply& reply) {
  return PutFields(writer, reply.value);
}

template <class Writer>
bool EncodeReply(Writer& writer, const NmTextReply& reply) {
  return PutFields(writer, reply.text);
}

template <class Writer>
bool EncodeReply(Writer& writer, const NmStoredReply& reply) {
  return PutFields(writer, reply.stored);
}

template <class Writer>
bool EncodeReply(Writer& writer, const NmListUnitsReply& reply) {
  if (!reply.found) return PutFields(writer, reply.found);
  const NmUnitEntry& unit = reply.unit;
  return PutFields(writer, reply.found, unit.nextCursor, unit.name, unit.address, unit.model,
                   unit.gateway, unit.type, unit.dlci[0], unit.dlci[1], unit.dlci[2], unit.dlci[3],
                   unit.dlci[4], unit.status);
}

bool Decode(MessageReader& reader, NmGetIntSettingRequest& request);
bool Decode(MessageReader& reader, NmGetStringSettingRequest& request);
bool Decode(MessageReader& reader, NmQueryPathRequest& request);
bool Decode(MessageReader& reader, NmSetIntSettingRequest& request);
bool Decode(MessageReader& reader, NmSetStringSettingRequest& request);
bool Decode(MessageReader& reader, NmGetInstallDirRequest& request);
bool Decode(MessageReader& reader, NmListUnitsRequest& request);
bool Decode(MessageReader& reader, NmIntReply& reply);
bool Decode(MessageReader& reader, NmTextReply& reply);
bool Decode(MessageReader& reader, NmStoredReply& reply);
// True for a reply that says not found, and for a found one whose unit is whole.
bool Decode(MessageReader& reader, NmListUnitsReply& reply);
// Only the found flag, the next cursor and the name, for a client that lists names: true when all
// three were read and the flag says found. The unit's other fields stay unread.
bool DecodeUnitName(MessageReader& reader, NmListUnitsReply& reply);

}  // namespace protocol
