#pragma once
// The launcher's message loop: ClientMessages "wm_NMStartTelnet" to the main window go to the
// launcher; everything else is left alone. Returns when the launcher has ended its request.

#include <X11/Xlib.h>

#include "telnet_launcher/telnet_launcher.h"
#include "telnet_launcher/x11_session.h"

namespace launcher {

void RunMessageLoop(Display* display, const X11Atoms& atoms, Window mainWindow,
                    CTelnetLauncher& launcher);

}  // namespace launcher
