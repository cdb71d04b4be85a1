#pragma once
// EventDispatcher turns one event datagram of ktpmd into one call of the registered
// PmEventHandler. It keeps the id that the daemon gave each event name at registration; the first
// table entry whose id matches the datagram's decides, so an id given twice dispatches as the
// earlier name only. An entry matches nothing until an id is stored in it; an id the daemon did
// not give is stored as 0 and then matches id 0.
//
// A datagram is the event id (int32) and the event's fields (protocol/pm_events.h); a field that
// cannot be read is 0, or null for a string. With no handler registered the fields are read and the
// line is logged, and no handler is called. Strings handed to the handler live until it returns.
//
// One dispatcher per program, created with the first process-manager client and never freed.

#include <cstdint>
#include <optional>

#include "protocol/pm_events.h"
#include "protocol/wire.h"
#include "runtime/event_interfaces.h"

class EventDispatcher : public EventDispatcherBase {
 public:
  void Dispatch(MessageReader& datagram) override;
  // entry 1 to 12; other entries are ignored.
  void SetEventId(int entry, std::int32_t id);
  // The stored id, or none when registration has not filled the entry.
  std::optional<std::int32_t> EventId(int entry) const;
  // The entry's event name ("wm_CloseNow" ...); null outside 1 to 12.
  static const char* EventName(int entry) { return protocol::EventName(entry); }
  // The entry whose name this is, 0 for none.
  static int EntryOfName(const char* name) { return protocol::EntryOfName(name); }

 private:
  // The first entry whose stored id is this one, 0 for none.
  int EntryOfId(std::int32_t id) const;

  std::optional<std::int32_t> m_ids[kEventEntryCount];
};
