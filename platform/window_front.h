#pragma once
// Bringing a window of another program to the front. The GUI toolkit or the X server does it; a
// process with no window system does nothing.

#include <cstdint>
#include <functional>

namespace platform {

using WindowActivator = std::function<void(std::uint32_t window)>;

void BringWindowToFront(std::uint32_t window);
// Replaces the activator; an empty function restores the one that does nothing.
WindowActivator SetWindowActivator(WindowActivator activator);

}  // namespace platform
