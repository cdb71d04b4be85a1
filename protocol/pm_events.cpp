/*
 * Maps event names to table entries and back, lists the kinds of each entry's fields, and reads or
 * assembles datagrams. Each DecodeEvent overload expects the reader just past the id and hands its
 * fields in wire order to ReadEach, which passes them on to the Read overloads. None of these
 * reports a failure, so a short datagram shows up only as zeros and empty optionals. The name
 * table, the kind lists and the decoders describe the same events and must change together.
 */
#include "protocol/pm_events.h"

#include <cstring>

namespace protocol {
namespace {

// Indexed by entry minus one: kEventShowUnit is 5 and its name sits at index 4. A name left out
// would shift the later ones and leave a null pointer at the end, which EntryOfName would pass to
// strcmp.
constexpr const char* kEventNames[kEventEntryCount] = {
    "wm_CloseNow",       "wm_PMActivate", "wm_ChildStarted",    "wm_ChildEnded",
    "wm_ShowUnit",       "wm_Launch32",   "wm_NMOVMapStatus",   "wm_CfgDBChange",
    "wm_ScheduleChange", "wm_UpdateDest", "wm_AgentConsStatus", "wm_NoAgentConsStatus",
};

using Kind = EventFieldKind;
constexpr Kind kChildStartedKinds[] = {Kind::Int32, Kind::String, Kind::Int32, Kind::Int32,
                                       Kind::Int16};
constexpr Kind kChildEndedKinds[] = {Kind::Int32, Kind::String, Kind::Int32, Kind::Int32};
constexpr Kind kOneStringKinds[] = {Kind::String};
constexpr Kind kNumberAndStringKinds[] = {Kind::Int32, Kind::String};
constexpr Kind kOneNumberKinds[] = {Kind::Int32};
constexpr Kind kTwoNumberKinds[] = {Kind::Int32, Kind::Int32};
// One kind stands for two int32 values on the wire, wParam and lParam.
constexpr Kind kPackedNameKinds[] = {Kind::PackedName};

// Lenient reads: a field that is not there leaves the value as it was (0 or none).
void Read(MessageReader& reader, std::int32_t& value) {
  // Clears an earlier number, so that a reused event cannot carry it over.
  if (!reader.GetInt32(value)) value = 0;
}

void Read(MessageReader& reader, std::uint16_t& value) {
  if (!reader.GetUInt16(value)) value = 0;
}

void Read(MessageReader& reader, std::optional<std::string>& text) {
  std::string value;
  // An empty string that was read stays distinct from no string at all.
  if (reader.GetString(value)) {
    text = std::move(value);
  } else {
    text.reset();
  }
}

// The comma fold runs left to right and carries on after a field that cannot be read, unlike
// GetFields, which stops there.
template <class... Fields>
void ReadEach(MessageReader& reader, Fields&... fields) {
  (Read(reader, fields), ...);
}

}  // namespace

const char* EventName(int entry) {
  if (entry < 1 || entry > kEventEntryCount) return nullptr;
  return kEventNames[entry - 1];
}

int EntryOfName(const char* name) {
  if (name == nullptr) return 0;
  for (int entry = 1; entry <= kEventEntryCount; ++entry) {
    if (std::strcmp(kEventNames[entry - 1], name) == 0) return entry;
  }
  return 0;
}

std::span<const EventFieldKind> EventFieldKinds(int entry) {
  switch (entry) {
    case kEventChildStarted:
      return kChildStartedKinds;
    case kEventChildEnded:
      return kChildEndedKinds;
    case kEventShowUnit:
      return kOneStringKinds;
    case kEventLaunch32:
      return kNumberAndStringKinds;
    case kEventNmOvMapStatus:
      return kOneNumberKinds;
    case kEventScheduleChange:
    case kEventUpdateDest:
      return kTwoNumberKinds;
    case kEventCfgDbChange:
    case kEventAgentConsStatus:
    case kEventNoAgentConsStatus:
      return kPackedNameKinds;
    // kEventCloseNow and kEventPmActivate end up here too, so an empty span does not prove that
    // the entry is out of range; a null from EventName does.
    default:
      return {};
  }
}

void DecodeEvent(MessageReader& reader, ChildStartedEvent& event) {
  ReadEach(reader, event.i1, event.s, event.i2, event.i3, event.h);
}

void DecodeEvent(MessageReader& reader, ChildEndedEvent& event) {
  ReadEach(reader, event.i1, event.s, event.i2, event.i3);
}

void DecodeEvent(MessageReader& reader, ShowUnitEvent& event) {
  ReadEach(reader, event.s);
}

void DecodeEvent(MessageReader& reader, Launch32Event& event) {
  ReadEach(reader, event.i1, event.s);
}

void DecodeEvent(MessageReader& reader, NmOvMapStatusEvent& event) {
  ReadEach(reader, event.i1);
}

void DecodeEvent(MessageReader& reader, TwoNumberEvent& event) {
  ReadEach(reader, event.i1, event.i2);
}

void DecodeEvent(MessageReader& reader, PackedNameEvent& event) {
  ReadEach(reader, event.wParam, event.lParam);
}

std::vector<unsigned char> EventDatagram(std::int32_t id,
                                         const std::vector<unsigned char>& fields) {
  // The id goes out high byte first, each cast keeping the low eight bits of the shifted word: 258
  // becomes 0, 0, 1, 2, and -1 becomes four bytes of 255.
  const auto word = static_cast<std::uint32_t>(id);
  std::vector<unsigned char> datagram = {
      static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
      static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
  datagram.insert(datagram.end(), fields.begin(), fields.end());
  return datagram;
}

}  // namespace protocol
