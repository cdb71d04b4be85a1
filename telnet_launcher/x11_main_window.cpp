/*
 * Creates the launcher's main window and labels it with title, class, host and process id so that
 * other clients can find it. The requests are only queued by Xlib, so success is judged at the
 * end, by comparing the error count around an XSync. This needs the counting error handler to be
 * installed first.
 */
#include "telnet_launcher/x11_main_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

#include "platform/environment.h"

namespace launcher {
namespace {

constexpr unsigned kDefaultWidth = 640;
constexpr unsigned kDefaultHeight = 480;

void SetClientMachine(Display* display, Window window) {
  const std::string host = platform::HostName();
  // Without a host name the property is left unset.
  if (host.empty()) return;
  XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(host.data()),
                  static_cast<int>(host.size()));
}

}  // namespace

Window CreateMainWindow(Display* display, const X11Atoms& atoms, pid_t processId) {
  const unsigned long errorsBefore = X11ErrorCount();
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kDefaultWidth, kDefaultHeight,
                          0, BlackPixel(display, screen), WhitePixel(display, screen));
  if (window == None) return None;
  XStoreName(display, window, kMainWindowTitle);
  XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kMainWindowTitle),
                  static_cast<int>(std::strlen(kMainWindowTitle)));
  XClassHint classHint;
  classHint.res_name = const_cast<char*>("TelnetLauncher");
  classHint.res_class = const_cast<char*>(kMainWindowClass);
  XSetClassHint(display, window, &classHint);
  SetClientMachine(display, window);
  // Xlib reads format 32 data as an array of long, even where long has 64 bits, so a pid_t's
  // address would not do.
  const long pid = processId;
  XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSync(display, False);
  if (X11ErrorCount() != errorsBefore) {
    XDestroyWindow(display, window);
    // Collects any error of the destroy now, before a later caller takes its own starting count.
    XSync(display, False);
    return None;
  }
  return window;
}

}  // namespace launcher
