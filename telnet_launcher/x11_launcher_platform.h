#pragma once
// The launcher's platform on X11.
//
// Telnet is started without a shell. X11 has no "waiting for input" state; the nearest is that
// the new process owns a top-level window (_NET_WM_PID), so the wait ends then, when the process
// has ended, or after kIdleWaitLimit. X11 windows have no owning thread: a window belongs to the
// process its _NET_WM_PID names. The broadcast cannot wait until every receiver has handled the
// message, so after a round trip to the server the record stays for kReceiverGracePeriod.
// The display must outlive the object.

#include <X11/Xlib.h>

#include <chrono>

#include "telnet_launcher/launcher_platform.h"
#include "telnet_launcher/x11_session.h"

namespace launcher {

constexpr std::chrono::seconds kIdleWaitLimit{30};
constexpr std::chrono::seconds kReceiverGracePeriod{2};

class X11LauncherPlatform : public LauncherPlatform {
 public:
  // `ownWindow` is the launcher's main window, left out of the broadcast.
  X11LauncherPlatform(Display* display, const X11Atoms& atoms, Window ownWindow);

  TelnetStart StartTelnet(const std::string& commandLine) override;
  void WaitForInputIdle(pid_t pid) override;
  std::vector<TopLevelWindow> TopLevelWindows() override;
  // data.l[2] carries the telnet window as well, for X11 receivers.
  void BroadcastRegister(pid_t launcherPid, unsigned long telnetWindow) override;

 private:
  bool OwnsTopLevelWindow(pid_t pid);

  Display* m_display;
  X11Atoms m_atoms;
  Window m_ownWindow;
};

}  // namespace launcher
