#pragma once
// The launcher's one request: on the first "wm_NMStartTelnet" it starts telnet with the address,
// finds telnet's window, announces it through the registration record and "wm_NMRegister", and
// ends. Failures are shown as boxes; in every case the launcher ends after the request.
//
// States: waiting (until the first start request), working (while it is served), ending (the
// quit is posted; the message loop returns). A start request outside the waiting state is left
// to the platform's default handling. The platform object must outlive the launcher.

#include <sys/types.h>

#include <string>

#include "telnet_launcher/launch_request.h"
#include "telnet_launcher/launcher_platform.h"

namespace launcher {

enum class LauncherState { kWaiting, kWorking, kEnding };

class CTelnetLauncher {
 public:
  CTelnetLauncher(LauncherPlatform& platform, LaunchRequest request, pid_t processId,
                  std::string registrationPath);

  // Serves the start request when it is the first one; false leaves the message to default
  // handling.
  bool OnStartTelnet();

  LauncherState State() const { return m_state; }
  bool Ready() const { return m_state == LauncherState::kWaiting; }

 private:
  void StartAndAnnounce();
  void Announce(unsigned long telnetWindow);

  LauncherPlatform& m_platform;
  LaunchRequest m_request;
  pid_t m_processId;
  std::string m_registrationPath;
  LauncherState m_state = LauncherState::kWaiting;
};

}  // namespace launcher
