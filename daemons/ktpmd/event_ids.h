#pragma once
// The ids that ktpmd gives event names (kPmGetEventId). The event names that the programs' event
// dispatcher knows have fixed ids, 0x5001 to 0x500C in the dispatcher's table order; any other
// name gets a stable id derived from its text, at least 0x10000, so it never meets a fixed id and
// is never 0. The same name always gives the same id, in every run of the daemon.

#include <cstdint>
#include <string_view>

namespace ktpmd {

constexpr std::int32_t kFirstFixedEventId = 0x5001;

std::int32_t EventIdOf(std::string_view name);

}  // namespace ktpmd
