#pragma once
// The launcher's X11 vocabulary: the atoms it speaks and a non-fatal error handler.
//
// Registered messages are atoms of the same names; a message is a ClientMessage of that type,
// format 32, wParam in data.l[0] and lParam in data.l[1]. Windows come and go while the launcher
// walks them, so X errors (a window gone before it was asked about) are counted, never fatal.

#include <X11/Xlib.h>

namespace launcher {

inline constexpr const char* kStartTelnetMessage = "wm_NMStartTelnet";
inline constexpr const char* kRegisterMessage = "wm_NMRegister";

struct X11Atoms {
  Atom startTelnet = None;
  Atom registerTelnet = None;
  Atom netWmPid = None;
  Atom netClientListStacking = None;
  Atom netSupportingWmCheck = None;
  Atom wmState = None;
  Atom netWmName = None;
  Atom utf8String = None;
  Atom wmProtocols = None;
  Atom wmDeleteWindow = None;
  Atom netWmWindowType = None;
  Atom netWmWindowTypeDialog = None;
};

X11Atoms InternAtoms(Display* display);

// Installs the counting handler for the whole process (idempotent).
void InstallX11ErrorTrap();
// Errors seen so far; compare before and after an XSync to learn whether requests failed.
unsigned long X11ErrorCount();

}  // namespace launcher
