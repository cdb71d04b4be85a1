// A requester of the launcher, as the product's programs are: starts the launcher with the given
// arguments, finds its window by the launcher's process id, sends "wm_NMStartTelnet" (twice with
// --twice), and while the launcher runs reads the registration record named by each
// "wm_NMRegister" it receives. With --no-request it sends nothing, checks after a second that the
// launcher still runs, and ends it. Prints what it saw as key=value lines:
//
//   launcher_pid=4D2        the launcher's process id in hex
//   register=0 4D2 1C00003  wParam, lParam and data.l[2] of a "wm_NMRegister" (hex)
//   name=Port12             "Name" of the section named by lParam, read at once
//   hwnd=1C00003            "hWnd" of that section
//   running=1               (--no-request) the launcher was still running after a second
//   exit=0                  the launcher's exit code
//
//   telnet_requester [--twice | --no-request] LAUNCHER [ARGUMENT...]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "platform/profile_file.h"
#include "testing/wait_until.h"

extern char** environ;

namespace {

constexpr auto kFindLimit = std::chrono::seconds(10);
constexpr auto kRunLimit = std::chrono::seconds(60);

std::optional<long> WindowPid(Display* display, Window window, Atom netWmPid) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 1)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

bool IsLauncherWindow(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool mainClass = hint.res_class && std::strcmp(hint.res_class, "MainWndClass") == 0;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  char* title = nullptr;
  const bool titled =
      XFetchName(display, window, &title) && title && std::strcmp(title, "Telnet") == 0;
  if (title) XFree(title);
  return mainClass && titled;
}

Window FindLauncherWindow(Display* display, pid_t pid) {
  const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
  Window found = None;
  kt_testing::WaitUntil(
      [&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
          for (unsigned int i = 0; i < count && found == None; ++i) {
            if (WindowPid(display, children[i], netWmPid) == pid &&
                IsLauncherWindow(display, children[i]))
              found = children[i];
          }
          if (children) XFree(children);
        }
        return found != None;
      },
      kFindLimit);
  return found;
}

void SendStart(Display* display, Window launcherWindow, Atom startTelnet) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = launcherWindow;
  event.xclient.message_type = startTelnet;
  event.xclient.format = 32;
  XSendEvent(display, launcherWindow, False, NoEventMask, &event);
  XFlush(display);
}

// Reads the record while the message is being handled, as a receiver must.
void OnRegister(const XClientMessageEvent& message) {
  std::printf("register=%lX %lX %lX\n", static_cast<unsigned long>(message.data.l[0]),
              static_cast<unsigned long>(message.data.l[1]),
              static_cast<unsigned long>(message.data.l[2]));
  char section[32];
  std::snprintf(section, sizeof section, "%lX", static_cast<unsigned long>(message.data.l[1]));
  const std::string path = platform::ProfileDirectory() + "KTREG.INI";
  std::printf("name=%s\n", platform::ReadProfileString(path, section, "Name", "<absent>").c_str());
  std::printf("hwnd=%s\n", platform::ReadProfileString(path, section, "hWnd", "<absent>").c_str());
}

void DrainRegisterMessages(Display* display, Atom registerTelnet) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == registerTelnet)
      OnRegister(event.xclient);
  }
}

pid_t Spawn(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool twice = false, noRequest = false;
  if (first < argc && std::strcmp(argv[first], "--twice") == 0) twice = true, ++first;
  if (first < argc && std::strcmp(argv[first], "--no-request") == 0) noRequest = true, ++first;
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--twice | --no-request] LAUNCHER [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "requester: no X display\n");
    return 3;
  }
  // The requester's own hidden top-level window, which receives the broadcast.
  const Window own =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XStoreName(display, own, "requester");
  const Atom startTelnet = XInternAtom(display, "wm_NMStartTelnet", False);
  const Atom registerTelnet = XInternAtom(display, "wm_NMRegister", False);
  XSync(display, False);

  const pid_t launcher = Spawn(std::vector<std::string>(argv + first, argv + argc));
  if (launcher < 0) {
    std::fprintf(stderr, "requester: cannot start %s\n", argv[first]);
    return 4;
  }
  std::printf("launcher_pid=%lX\n", static_cast<unsigned long>(launcher));
  const Window launcherWindow = FindLauncherWindow(display, launcher);
  if (launcherWindow == None) {
    std::fprintf(stderr, "requester: the launcher's window did not appear\n");
    kill(launcher, SIGKILL);
    waitpid(launcher, nullptr, 0);
    return 5;
  }
  if (noRequest) {
    // Time passes on purpose: a launcher without a request must still be running after it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("running=%d\n", waitpid(launcher, nullptr, WNOHANG) == 0 ? 1 : 0);
    kill(launcher, SIGTERM);
  } else {
    SendStart(display, launcherWindow, startTelnet);
    if (twice) SendStart(display, launcherWindow, startTelnet);
  }

  int status = 0;
  pid_t ended = 0;
  kt_testing::WaitUntil(
      [&] {
        ended = waitpid(launcher, &status, WNOHANG);
        if (ended == 0) DrainRegisterMessages(display, registerTelnet);
        return ended != 0;
      },
      kRunLimit);
  if (ended != launcher) {
    std::fprintf(stderr, "requester: the launcher did not end\n");
    kill(launcher, SIGKILL);
    waitpid(launcher, &status, 0);
    return 6;
  }
  XSync(display, False);
  DrainRegisterMessages(display, registerTelnet);
  if (WIFEXITED(status))
    std::printf("exit=%d\n", WEXITSTATUS(status));
  else
    std::printf("signal=%d\n", WTERMSIG(status));
  XCloseDisplay(display);
  return 0;
}
