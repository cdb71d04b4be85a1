#pragma once
// Bringing one of our own top-level windows to the front, on X11 with or without a window
// manager and on the offscreen platform.

class QWidget;

namespace platform {

// Raises the window above the others and activates it.
void BringToFront(QWidget* window);
// Restores the window when it is minimised; otherwise brings it to the front.
void RestoreOrBringToFront(QWidget* window);

}  // namespace platform
