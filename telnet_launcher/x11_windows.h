#pragma once
// Reading the top-level windows of an X display.
//
// A top-level window is a client window: a child of the root, or, under a window manager that
// reparents, the descendant of a frame that carries WM_STATE. The order is the stacking order,
// topmost first, as the original platform enumerates its windows: the window manager's
// _NET_CLIENT_LIST_STACKING while a window manager runs, else the root's children. A window
// manager that died leaves its list behind, so the list counts only while the window that the
// root's _NET_SUPPORTING_WM_CHECK names exists and names itself the same way. A window tells its
// process through _NET_WM_PID.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "telnet_launcher/telnet_window_match.h"
#include "telnet_launcher/x11_session.h"

namespace launcher {

std::optional<long> CardinalProperty(Display* display, Window window, Atom property);
// _NET_WM_NAME (UTF-8) when set, else the bytes of WM_NAME in whatever text encoding it has;
// empty when neither is.
std::string WindowTitle(Display* display, Window window, const X11Atoms& atoms);
pid_t WindowProcess(Display* display, Window window, const X11Atoms& atoms);

// True while an EWMH window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a window
// whose own _NET_SUPPORTING_WM_CHECK names itself.
bool WindowManagerRuns(Display* display, const X11Atoms& atoms);

// Top-level client windows, topmost first.
std::vector<Window> TopLevelClients(Display* display, const X11Atoms& atoms);
// Every window a broadcast must reach: the root's children (hidden ones too), their client
// windows and the window manager's clients, each once.
std::vector<Window> BroadcastTargets(Display* display, const X11Atoms& atoms);

std::vector<TopLevelWindow> DescribeWindows(Display* display, const X11Atoms& atoms,
                                            const std::vector<Window>& windows);

}  // namespace launcher
