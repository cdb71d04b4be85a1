#pragma once
// A daemon serves every local client that connects, so the common soft limit of 1024 descriptors
// would let one user's idle connections use up its connection slots. At start each daemon takes
// the whole of what the system allows it: the soft descriptor limit becomes the hard one.

#include <cstdint>
#include <optional>

namespace platform {

// Raises the soft RLIMIT_NOFILE to the hard limit; returns the soft limit now in force (0 when it
// cannot be read). The daemons start no programs, so no child inherits the raised limit.
std::uint64_t RaiseDescriptorLimit();

// The soft RLIMIT_NOFILE in force; nullopt when it cannot be read or there is none.
std::optional<std::uint64_t> DescriptorLimit();

}  // namespace platform
