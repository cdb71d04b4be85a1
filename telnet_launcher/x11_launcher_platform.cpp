/*
 * Connects the launcher's steps to the process layer and the X display: it starts telnet, waits
 * for its window, lists windows and announces one to other clients. The window queries ask the X
 * server anew on each call, so no window list is kept between calls. The waits block the calling
 * thread, and the display is borrowed, not closed here.
 */
#include "telnet_launcher/x11_launcher_platform.h"

#include <thread>

#include "platform/process.h"
#include "telnet_launcher/x11_windows.h"

namespace launcher {
namespace {

constexpr std::chrono::milliseconds kIdlePollInterval{50};

}  // namespace

X11LauncherPlatform::X11LauncherPlatform(Display* display, const X11Atoms& atoms, Window ownWindow)
    : m_display(display), m_atoms(atoms), m_ownWindow(ownWindow) {}

TelnetStart X11LauncherPlatform::StartTelnet(const std::string& commandLine) {
  const platform::StartedProcess started = platform::StartProcess(commandLine);
  TelnetStart start;
  // Both conditions must hold: a result of 31, or 32 with pid 0, gives started = false.
  start.started = started.result >= 32 && started.pid > 0;
  start.pid = started.pid;
  start.error = started.error;
  return start;
}

bool X11LauncherPlatform::OwnsTopLevelWindow(pid_t pid) {
  for (Window window : TopLevelClients(m_display, m_atoms)) {
    if (WindowProcess(m_display, window, m_atoms) == pid) return true;
  }
  return false;
}

void X11LauncherPlatform::WaitForInputIdle(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kIdleWaitLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    // A program that ends without showing a window is caught by the second test, which spares the
    // full limit.
    if (OwnsTopLevelWindow(pid) || platform::ChildHasEnded(pid)) return;
    std::this_thread::sleep_for(kIdlePollInterval);
  }
}

std::vector<TopLevelWindow> X11LauncherPlatform::TopLevelWindows() {
  return DescribeWindows(m_display, m_atoms, TopLevelClients(m_display, m_atoms));
}

void X11LauncherPlatform::BroadcastRegister(pid_t launcherPid, unsigned long telnetWindow) {
  for (Window target : BroadcastTargets(m_display, m_atoms)) {
    if (target == m_ownWindow) continue;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = m_atoms.registerTelnet;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0;
    event.xclient.data.l[1] = launcherPid;
    event.xclient.data.l[2] = static_cast<long>(telnetWindow);
    // No event mask: the event goes to the client that created the window.
    XSendEvent(m_display, target, False, NoEventMask, &event);
  }
  // Pushes the buffered events out, so the grace period starts after the server has processed
  // them.
  XSync(m_display, False);
  std::this_thread::sleep_for(kReceiverGracePeriod);
}

}  // namespace launcher
