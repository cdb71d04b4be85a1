#pragma once
// The process manager's event datagrams on the wire, one home for the sender (ktpmd, which
// copies the fields that a tool hands it) and the receiver (the programs' event dispatcher), and
// for ktctl, which encodes fields from its command line.
//
// A datagram holds the event's id (int32), then the event's fields; it is at most
// kEventDatagramLimit bytes. The id is the one the daemon gave the event's name at registration
// (procedure kPmGetEventId); the names, their table order (the entries 1 to 12) and each event's
// fields are fixed here. Three events carry a name of up to nine characters packed into two int32
// fields, wParam then lParam (protocol/name_packing.h).
//
// The receiver is lenient, field by field: a field that cannot be read is 0, or none for a
// string, and the next field is read from where that one left the cursor. DecodeEvent does just
// that and never fails; EncodeEvent writes every field.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/name_packing.h"
#include "protocol/wire.h"
#include "protocol/wire_fields.h"

// The largest datagram that a program's event receiver takes.
constexpr std::size_t kEventDatagramLimit = 1024;

// Entries of the event-id table, 1 to 12, in table order.
enum EventEntry : int {
  kEventCloseNow = 1,
  kEventPmActivate,
  kEventChildStarted,
  kEventChildEnded,
  kEventShowUnit,
  kEventLaunch32,
  kEventNmOvMapStatus,
  kEventCfgDbChange,
  kEventScheduleChange,
  kEventUpdateDest,
  kEventAgentConsStatus,
  kEventNoAgentConsStatus,
};
constexpr int kEventEntryCount = 12;

namespace protocol {

// The entry's event name ("wm_CloseNow" ...); null outside 1 to 12.
const char* EventName(int entry);
// The entry whose name this is, 0 for none.
int EntryOfName(const char* name);

enum class EventFieldKind { Int32, Int16, String, PackedName };

// The kinds of the entry's fields in datagram order, a packed name counting as one; empty for
// an entry outside 1 to 12 (and for the two events without fields).
std::span<const EventFieldKind> EventFieldKinds(int entry);

// The fields of wm_ChildStarted.
struct ChildStartedEvent {
  std::int32_t i1 = 0;
  std::optional<std::string> s;
  std::int32_t i2 = 0;
  std::int32_t i3 = 0;
  std::uint16_t h = 0;
  bool operator==(const ChildStartedEvent&) const = default;
};

// The fields of wm_ChildEnded.
struct ChildEndedEvent {
  std::int32_t i1 = 0;
  std::optional<std::string> s;
  std::int32_t i2 = 0;
  std::int32_t i3 = 0;
  bool operator==(const ChildEndedEvent&) const = default;
};

// The fields of wm_ShowUnit.
struct ShowUnitEvent {
  std::optional<std::string> s;
  bool operator==(const ShowUnitEvent&) const = default;
};

// The fields of wm_Launch32.
struct Launch32Event {
  std::int32_t i1 = 0;
  std::optional<std::string> s;
  bool operator==(const Launch32Event&) const = default;
};

// The fields of wm_NMOVMapStatus.
struct NmOvMapStatusEvent {
  std::int32_t i1 = 0;
  bool operator==(const NmOvMapStatusEvent&) const = default;
};

// The fields of wm_ScheduleChange and wm_UpdateDest.
struct TwoNumberEvent {
  std::int32_t i1 = 0;
  std::int32_t i2 = 0;
  bool operator==(const TwoNumberEvent&) const = default;
};

// The fields of wm_CfgDBChange, wm_AgentConsStatus and wm_NoAgentConsStatus.
struct PackedNameEvent {
  std::int32_t wParam = 0;
  std::int32_t lParam = 0;
  bool operator==(const PackedNameEvent&) const = default;

  // The name packed in the two fields (at most nine characters); out needs kPackedNameCapacity.
  void Name(char* out) const { NameFromParams(lParam, wParam, out); }
  static PackedNameEvent OfName(const char* name) {
    PackedNameEvent event;
    ParamsFromName(name, event.lParam, event.wParam);
    return event;
  }
};

void DecodeEvent(MessageReader& reader, ChildStartedEvent& event);
void DecodeEvent(MessageReader& reader, ChildEndedEvent& event);
void DecodeEvent(MessageReader& reader, ShowUnitEvent& event);
void DecodeEvent(MessageReader& reader, Launch32Event& event);
void DecodeEvent(MessageReader& reader, NmOvMapStatusEvent& event);
void DecodeEvent(MessageReader& reader, TwoNumberEvent& event);
void DecodeEvent(MessageReader& reader, PackedNameEvent& event);

template <class Writer>
bool EncodeEvent(Writer& writer, const ChildStartedEvent& event) {
  return PutFields(writer, event.i1, event.s, event.i2, event.i3, event.h);
}

template <class Writer>
bool EncodeEvent(Writer& writer, const ChildEndedEvent& event) {
  return PutFields(writer, event.i1, event.s, event.i2, event.i3);
}

template <class Writer>
bool EncodeEvent(Writer& writer, const ShowUnitEvent& event) {
  return PutFields(writer, event.s);
}

template <class Writer>
bool EncodeEvent(Writer& writer, const Launch32Event& event) {
  return PutFields(writer, event.i1, event.s);
}

template <class Writer>
bool EncodeEvent(Writer& writer, const NmOvMapStatusEvent& event) {
  return PutFields(writer, event.i1);
}

template <class Writer>
bool EncodeEvent(Writer& writer, const TwoNumberEvent& event) {
  return PutFields(writer, event.i1, event.i2);
}

template <class Writer>
bool EncodeEvent(Writer& writer, const PackedNameEvent& event) {
  return PutFields(writer, event.wParam, event.lParam);
}

// A datagram: the id, then the fields as they are.
std::vector<unsigned char> EventDatagram(std::int32_t id, const std::vector<unsigned char>& fields);

}  // namespace protocol
