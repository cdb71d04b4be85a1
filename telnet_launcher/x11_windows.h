#pragma once
// Reading the top-level windows of an X display.
//
// A top-level window is a client window: a child of the root, or, under a window manager that
// reparents, the descendant of a frame that carries WM_STATE. The order is the stacking order,
// topmost first, as the original platform enumerates its windows: the window manager's
// _NET_CLIENT_LIST_STACKING when it keeps one, else the root's children. A window tells its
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

// Top-level client windows, topmost first.
std::vector<Window> TopLevelClients(Display* display, const X11Atoms& atoms);
// Every window a broadcast must reach: the root's children (hidden ones too), their client
// windows and the window manager's clients, each once.
std::vector<Window> BroadcastTargets(Display* display, const X11Atoms& atoms);

std::vector<TopLevelWindow> DescribeWindows(Display* display, const X11Atoms& atoms,
                                            const std::vector<Window>& windows);

}  // namespace launcher
