#include "telnet_launcher/telnet_launcher.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "telnet_launcher/failure_boxes.h"
#include "telnet_launcher/registration_record.h"
#include "telnet_launcher/telnet_command.h"

namespace launcher {

CTelnetLauncher::CTelnetLauncher(LauncherPlatform& platform, LaunchRequest request, pid_t processId,
                                 std::string registrationPath)
    : m_platform(platform),
      m_request(std::move(request)),
      m_processId(processId),
      m_registrationPath(std::move(registrationPath)) {}

bool CTelnetLauncher::OnStartTelnet() {
  if (m_state != LauncherState::kWaiting) return false;
  m_state = LauncherState::kWorking;
  StartAndAnnounce();
  m_state = LauncherState::kEnding;
  return true;
}

void CTelnetLauncher::StartAndAnnounce() {
  const std::string commandLine = BuildTelnetCommand(TelnetCommandTemplate(), m_request.address);
  // An address that would give telnet options or more than a host and a port is never run.
  if (!IsPlainAddress(m_request.address)) {
    ShowStartFailure(commandLine, EINVAL);
    return;
  }
  const TelnetStart start = m_platform.StartTelnet(commandLine);
  if (!start.started) {
    ShowStartFailure(commandLine, static_cast<unsigned long>(start.error));
    return;
  }
  m_platform.WaitForInputIdle(start.pid);
  const auto window = FindTelnetWindow(m_platform.TopLevelWindows(), start.pid);
  if (!window) {
    ShowWindowNotFound();
    return;
  }
  Announce(*window);
}

void CTelnetLauncher::Announce(unsigned long telnetWindow) {
  // Receivers are told even when the file cannot be written; the line on stderr says why they
  // found no record.
  if (!WriteRegistration(m_registrationPath, m_processId, m_request.name, telnetWindow))
    std::fprintf(stderr, "TelnetLauncher: cannot write %s\n", m_registrationPath.c_str());
  m_platform.BroadcastRegister(m_processId, telnetWindow);
  if (!DeleteRegistration(m_registrationPath, m_processId))
    std::fprintf(stderr, "TelnetLauncher: cannot remove section %s from %s\n",
                 RegistrationSection(m_processId).c_str(), m_registrationPath.c_str());
}

}  // namespace launcher
