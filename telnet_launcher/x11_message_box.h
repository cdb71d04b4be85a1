#pragma once
// A small Xlib message box for a program without a toolkit: a mapped window with the caption as
// its title, an error icon, the text (one line per "\n") and an OK button. It closes on a click
// on OK, on Return, Enter, space or Escape, and when the window manager closes it; the answer is
// always OK (the launcher's boxes have no other button). The call returns once the server has
// destroyed the box. Events of other windows stay queued for the program's own loop. The display
// must outlive the presenter.

#include <X11/Xlib.h>

#include <string>

#include "platform/message_box.h"
#include "telnet_launcher/x11_session.h"

namespace launcher {

inline constexpr const char* kMessageBoxClass = "TelnetLauncherBox";

int ShowX11MessageBox(Display* display, const X11Atoms& atoms, const std::string& text,
                      const std::string& caption, unsigned style);

platform::MessageBoxPresenter X11MessageBoxPresenter(Display* display, const X11Atoms& atoms);

}  // namespace launcher
