/*
 * Blocks for one event at a time and checks the launcher's state before each wait, so a launcher
 * already ending returns without reading any.
 */
#include "telnet_launcher/x11_message_loop.h"

namespace launcher {

void RunMessageLoop(Display* display, const X11Atoms& atoms, Window mainWindow,
                    CTelnetLauncher& launcher) {
  while (launcher.State() != LauncherState::kEnding) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.window == mainWindow &&
        event.xclient.message_type == atoms.startTelnet)
      launcher.OnStartTelnet();
  }
}

}  // namespace launcher
