/*
 * Maps an event name to its id: a table position for known names, a hash for the others.
 */
#include "daemons/ktpmd/event_ids.h"

#include "protocol/pm_events.h"

namespace ktpmd {
namespace {

// 32-bit FNV-1a.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

std::int32_t EventIdOf(std::string_view name) {
  for (int entry = 1; entry <= kEventEntryCount; ++entry) {
    if (protocol::EventName(entry) == name) return kFirstFixedEventId + (entry - 1);
  }
  // Clearing the top bit keeps the id positive; setting bit 16 keeps it at 65536 or more, above
  // the fixed ids.
  return static_cast<std::int32_t>((NameHash(name) & 0x7FFFFFFFu) | 0x10000u);
}

}  // namespace ktpmd
