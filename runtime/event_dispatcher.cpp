/*
 * Turns an event datagram into a log line and a call on the registered handler. SetEventId fills
 * the id table beforehand; Dispatch looks up the datagram's id there, and the entry found decides
 * which fields are read and which handler method is called. Entries count from 1 while the arrays
 * count from 0, so entry e sits at index e - 1, and 0 means no entry. Fields are taken from the
 * reader one after another, so the order of the reads is the layout of the datagram.
 */
#include "runtime/event_dispatcher.h"

#include <cstring>
#include <memory>

#include "runtime/diag_log.h"
#include "runtime/name_packing.h"

namespace {

// Must stay in the order of EventEntry: a name moved here alone would be looked up and registered
// under another event's entry.
constexpr const char* kEventNames[kEventEntryCount] = {
    "wm_CloseNow",       "wm_PMActivate", "wm_ChildStarted",    "wm_ChildEnded",
    "wm_ShowUnit",       "wm_Launch32",   "wm_NMOVMapStatus",   "wm_CfgDBChange",
    "wm_ScheduleChange", "wm_UpdateDest", "wm_AgentConsStatus", "wm_NoAgentConsStatus",
};

// Field reads that leave 0 or null when the datagram ends early or the field is out of range.
std::int32_t ReadInt32(MessageReader& reader) {
  std::int32_t value = 0;
  reader.GetInt32(value);
  return value;
}

std::uint16_t ReadInt16(MessageReader& reader) {
  std::uint16_t value = 0;
  // Sets 0 again on failure, whatever the reader may have left in value.
  if (!reader.GetUInt16(value)) value = 0;
  return value;
}

// Owns the string until the dispatch step that read it ends.
std::unique_ptr<char[]> ReadString(MessageReader& reader) {
  char* text = nullptr;
  if (!reader.GetString(text)) return nullptr;
  // The pointer frees with delete[], so the reader must hand over an array made with new[].
  return std::unique_ptr<char[]>(text);
}

// For log lines only, since a null pointer must not be printed with %s. The handler gets the null
// itself.
const char* Printable(const std::unique_ptr<char[]>& text) {
  return text ? text.get() : "(null)";
}

}  // namespace

void EventDispatcher::SetEventId(int entry, std::int32_t id) {
  if (entry >= 1 && entry <= kEventEntryCount) m_ids[entry - 1] = id;
}

std::optional<std::int32_t> EventDispatcher::EventId(int entry) const {
  if (entry < 1 || entry > kEventEntryCount) return std::nullopt;
  return m_ids[entry - 1];
}

const char* EventDispatcher::EventName(int entry) {
  if (entry < 1 || entry > kEventEntryCount) return nullptr;
  return kEventNames[entry - 1];
}

int EventDispatcher::EntryOfName(const char* name) {
  if (name == nullptr) return 0;
  for (int entry = 1; entry <= kEventEntryCount; ++entry) {
    if (std::strcmp(kEventNames[entry - 1], name) == 0) return entry;
  }
  return 0;
}

void EventDispatcher::Dispatch(MessageReader& datagram) {
  std::int32_t id = 0;
  // A datagram too short for an id is dropped without a log line.
  if (!datagram.GetInt32(id)) return;
  int entry = 0;
  for (int i = 0; i < kEventEntryCount; ++i) {
    // The test for a stored id comes first, so an empty entry does not match id 0. If entries 2
    // and 5 both hold id 7, the loop stops at 2.
    if (m_ids[i] && *m_ids[i] == id) {
      entry = i + 1;
      break;
    }
  }
  if (entry == 0) {
    LogMessage(1, "Received unknown event (%#x)", static_cast<unsigned>(id));
    return;
  }

  // Fetched anew for each datagram, so a changed registration takes effect with the next one.
  PmEventHandler* handler = RegisteredHandler();
  switch (entry) {
    case kEventCloseNow:
      LogMessage(1, "Received event wm_CloseNow");
      if (handler) handler->OnCloseNow();
      break;
    case kEventPmActivate:
      LogMessage(1, "Received event wm_PMActivate");
      if (handler) handler->OnPmActivate();
      break;
    case kEventChildStarted: {
      // Each field is read in a statement of its own. As arguments of one call the reads could run
      // in any order and mix up the fields.
      const std::int32_t i1 = ReadInt32(datagram);
      const auto s = ReadString(datagram);
      const std::int32_t i2 = ReadInt32(datagram);
      const std::int32_t i3 = ReadInt32(datagram);
      // Unsigned, so the handler and the log see 0 to 65535.
      const std::uint16_t h = ReadInt16(datagram);
      LogMessage(1, "Received event wm_ChildStarted: %d, %s, %d, %d, %d", i1, Printable(s), i2, i3,
                 h);
      // The string is freed at the end of this case, so a handler that needs it later must copy
      // it.
      if (handler) handler->OnChildStarted(i1, s.get(), i2, i3, h);
      break;
    }
    case kEventChildEnded: {
      const std::int32_t i1 = ReadInt32(datagram);
      const auto s = ReadString(datagram);
      const std::int32_t i2 = ReadInt32(datagram);
      const std::int32_t i3 = ReadInt32(datagram);
      LogMessage(1, "Received event wm_ChildEnded: %d, %s, %d, %d", i1, Printable(s), i2, i3);
      if (handler) handler->OnChildEnded(i1, s.get(), i2, i3);
      break;
    }
    case kEventShowUnit: {
      LogMessage(1, "Received event wm_ShowUnit");
      const auto s = ReadString(datagram);
      if (handler) handler->OnShowUnit(s.get());
      break;
    }
    case kEventLaunch32: {
      LogMessage(1, "Received event wm_Launch32");
      const std::int32_t i1 = ReadInt32(datagram);
      const auto s = ReadString(datagram);
      if (handler) handler->OnLaunch32(i1, s.get());
      break;
    }
    case kEventNmOvMapStatus: {
      LogMessage(1, "Received event wm_NMOVMapStatus");
      const std::int32_t i1 = ReadInt32(datagram);
      if (handler) handler->OnNmOvMapStatus(i1);
      break;
    }
    case kEventCfgDbChange: {
      // The datagram carries w before l, but NameFromParams takes l first. Swapping either order
      // would unpack a different name.
      const std::int32_t w = ReadInt32(datagram);
      const std::int32_t l = ReadInt32(datagram);
      char name[kPackedNameCapacity];
      NameFromParams(l, w, name);
      LogMessage(1, "Received event wm_CfgDBChange: %s", name);
      if (handler) handler->OnCfgDbChange(name);
      break;
    }
    case kEventScheduleChange: {
      const std::int32_t i1 = ReadInt32(datagram);
      const std::int32_t i2 = ReadInt32(datagram);
      LogMessage(1, "Received event wm_ScheduleChange: %d, %d", i1, i2);
      if (handler) handler->OnScheduleChange(i1, i2);
      break;
    }
    case kEventUpdateDest: {
      const std::int32_t i1 = ReadInt32(datagram);
      const std::int32_t i2 = ReadInt32(datagram);
      LogMessage(1, "Received event wm_UpdateDest: %d, %d", i1, i2);
      if (handler) handler->OnUpdateDest(i1, i2);
      break;
    }
    // Both events have the same layout and differ only in the logged name and the handler method.
    case kEventAgentConsStatus:
    case kEventNoAgentConsStatus: {
      const std::int32_t w = ReadInt32(datagram);
      const std::int32_t l = ReadInt32(datagram);
      char name[kPackedNameCapacity];
      NameFromParams(l, w, name);
      const bool agent = entry == kEventAgentConsStatus;
      LogMessage(1, "Received event %s: %s(lparm=%#x, wParm=%#x", kEventNames[entry - 1], name,
                 static_cast<unsigned>(l), static_cast<unsigned>(w));
      if (handler) {
        if (agent)
          handler->OnAgentConsStatus(name);
        else
          handler->OnNoAgentConsStatus(name);
      }
      break;
    }
    // Not reached while each of the 12 entries has its case; a new entry without one would be
    // ignored silently here.
    default:
      break;
  }
}
