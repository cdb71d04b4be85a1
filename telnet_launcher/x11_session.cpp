/*
 * Looks up the atoms shared by the other X11 code and replaces Xlib's fatal error handler with one
 * that counts.
 */
#include "telnet_launcher/x11_session.h"

#include <atomic>

namespace launcher {
namespace {

// Atomic because Xlib calls the handler on whichever thread is reading from the connection.
std::atomic<unsigned long> g_errorCount{0};

// Returning at all is what keeps the process alive; Xlib ignores the value.
int CountError(Display*, XErrorEvent*) {
  ++g_errorCount;
  return 0;
}

}  // namespace

X11Atoms InternAtoms(Display* display) {
  // False creates a missing name, so both sides get the same atom whichever asks first.
  auto intern = [display](const char* name) { return XInternAtom(display, name, False); };
  X11Atoms atoms;
  atoms.startTelnet = intern(kStartTelnetMessage);
  atoms.registerTelnet = intern(kRegisterMessage);
  atoms.netWmPid = intern("_NET_WM_PID");
  atoms.netClientListStacking = intern("_NET_CLIENT_LIST_STACKING");
  atoms.netSupportingWmCheck = intern("_NET_SUPPORTING_WM_CHECK");
  atoms.wmState = intern("WM_STATE");
  atoms.netWmName = intern("_NET_WM_NAME");
  atoms.utf8String = intern("UTF8_STRING");
  atoms.wmProtocols = intern("WM_PROTOCOLS");
  atoms.wmDeleteWindow = intern("WM_DELETE_WINDOW");
  atoms.netWmWindowType = intern("_NET_WM_WINDOW_TYPE");
  atoms.netWmWindowTypeDialog = intern("_NET_WM_WINDOW_TYPE_DIALOG");
  return atoms;
}

void InstallX11ErrorTrap() {
  XSetErrorHandler(CountError);
}

unsigned long X11ErrorCount() {
  return g_errorCount.load();
}

}  // namespace launcher
