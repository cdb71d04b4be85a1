#pragma once
// The launcher's main window: an X window that is never mapped, titled "Telnet", of class
// "MainWndClass", with _NET_WM_PID set to the launcher's process id so that a requester finds it
// by the process it started. Start requests arrive at it as ClientMessages.

#include <X11/Xlib.h>
#include <sys/types.h>

#include "telnet_launcher/x11_session.h"

namespace launcher {

inline constexpr const char* kMainWindowTitle = "Telnet";
inline constexpr const char* kMainWindowClass = "MainWndClass";

// None when the server refused the window.
Window CreateMainWindow(Display* display, const X11Atoms& atoms, pid_t processId);

}  // namespace launcher
