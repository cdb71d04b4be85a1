#pragma once
// Telling one process from another over time: a process id alone is reused once its process is
// gone, so a process is named by its id and the moment it started (clock ticks since boot, as
// /proc/<pid>/stat gives it), which no later process with the same id can share.

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace platform {

// When process `pid` started; nullopt when no such process runs (a zombie counts as gone).
std::optional<std::uint64_t> ProcessStartTime(pid_t pid);

}  // namespace platform
