#pragma once
// Waiting for readiness on a set of descriptors, for the loops that run without a message
// facility (the daemons' serving loop).

#include <poll.h>

#include <vector>

namespace platform {

// poll(2) over `descriptors` for at most timeoutMilliseconds (-1: no limit); the number of
// descriptors with news (their revents set), 0 at the timeout, -1 with errno (EINTR after a
// signal).
int PollDescriptors(std::vector<pollfd>& descriptors, int timeoutMilliseconds);

}  // namespace platform
