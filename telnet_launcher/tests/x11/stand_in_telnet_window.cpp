// A stand-in for telnet in a terminal: shows one top-level window titled "<prefix> - <address>"
// (prefix "Telnet" unless --title=PREFIX; the address is the host and the port, if any, joined by
// a blank), with _NET_WM_PID, and appends "<window in hex> <address>" to LOG before it announces
// its process on the window. Runs until killed, until its X server goes, or for a minute at most.
//
//   stand_in_telnet_window LOG [--title=PREFIX] [HOST [PORT]]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kLifetimeSeconds = 60;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LOG [--title=PREFIX] [HOST [PORT]]\n", argv[0]);
    return 2;
  }
  std::string prefix = "Telnet";
  std::string address;
  for (int i = 2; i < argc; ++i) {
    if (std::strncmp(argv[i], "--title=", 8) == 0)
      prefix = argv[i] + 8;
    else
      address += (address.empty() ? "" : " ") + std::string(argv[i]);
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 3;
  alarm(kLifetimeSeconds);

  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 480, 300, 1,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  const std::string title = prefix + " - " + address;
  XStoreName(display, window, title.c_str());
  XSync(display, False);

  if (FILE* log = std::fopen(argv[1], "a")) {
    std::fprintf(log, "%lX %s\n", static_cast<unsigned long>(window), address.c_str());
    std::fclose(log);
  }
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(display, window);
  XFlush(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
