#pragma once
// What the launcher needs of the window system and the process table, so that its request
// handling runs the same on X11 and in tests.

#include <sys/types.h>

#include <string>
#include <vector>

#include "telnet_launcher/telnet_window_match.h"

namespace launcher {

struct TelnetStart {
  bool started = false;
  pid_t pid = -1;
  int error = 0;  // the platform's error code of a failed start
};

class LauncherPlatform {
 public:
  virtual ~LauncherPlatform() = default;

  // Starts the command line as a new process, without a shell.
  virtual TelnetStart StartTelnet(const std::string& commandLine) = 0;
  // Returns once the process is ready for its user (it shows a top-level window), has ended, or a
  // bounded time has passed.
  virtual void WaitForInputIdle(pid_t pid) = 0;
  // All top-level windows in the platform's order.
  virtual std::vector<TopLevelWindow> TopLevelWindows() = 0;
  // Sends "wm_NMRegister" (wParam 0, lParam the launcher's process id) to every top-level window
  // and returns once the receivers have had their chance to read the registration record.
  virtual void BroadcastRegister(pid_t launcherPid, unsigned long telnetWindow) = 0;
};

}  // namespace launcher
