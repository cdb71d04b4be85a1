/*
 * Maps event names to ids: a name in the table gets an id from its position there, any other name
 * one hashed from its text.
 */
#include "daemons/ktpmd/event_ids.h"

namespace ktpmd {
namespace {

// The order is part of the result, since index 3, wm_ChildEnded, becomes 0x5004.
constexpr std::string_view kKnownNames[] = {
    "wm_CloseNow",       "wm_PMActivate", "wm_ChildStarted",    "wm_ChildEnded",
    "wm_ShowUnit",       "wm_Launch32",   "wm_NMOVMapStatus",   "wm_CfgDBChange",
    "wm_ScheduleChange", "wm_UpdateDest", "wm_AgentConsStatus", "wm_NoAgentConsStatus",
};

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
  for (std::size_t i = 0; i < std::size(kKnownNames); ++i) {
    if (kKnownNames[i] == name) return kFirstFixedEventId + static_cast<std::int32_t>(i);
  }
  // The mask clears the sign bit and the OR sets bit 16, so the id stays positive and above the
  // fixed range.
  return static_cast<std::int32_t>((NameHash(name) & 0x7FFFFFFFu) | 0x10000u);
}

}  // namespace ktpmd
