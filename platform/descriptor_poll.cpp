/*
 * Passes the vector's own array to poll, which fills revents in place.
 */
#include "platform/descriptor_poll.h"

namespace platform {

int PollDescriptors(std::vector<pollfd>& descriptors, int timeoutMilliseconds) {
  return ::poll(descriptors.data(), descriptors.size(), timeoutMilliseconds);
}

}  // namespace platform
