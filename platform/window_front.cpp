/*
 * Forwards window requests to one process-wide callback, or drops them while it is empty.
 */
#include "platform/window_front.h"

namespace platform {
namespace {

WindowActivator& Activator() {
  static WindowActivator activator;
  return activator;
}

}  // namespace

void BringWindowToFront(std::uint32_t window) {
  if (Activator()) Activator()(window);
}

WindowActivator SetWindowActivator(WindowActivator activator) {
  // Moved out first, so the caller can put it back later.
  WindowActivator previous = std::move(Activator());
  Activator() = std::move(activator);
  return previous;
}

}  // namespace platform
