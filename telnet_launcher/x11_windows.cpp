/*
 * Finds client windows, reads their properties and turns them into descriptions for the launcher.
 * Lists come from the window manager when one runs, else from a walk over the root's children that
 * looks through frames for WM_STATE. Windows may vanish between any two requests, so a failed read
 * yields an empty or missing value instead of stopping the walk. This needs the counting error
 * handler to be installed.
 */
#include "telnet_launcher/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace launcher {
namespace {

// Frames of reparenting window managers nest the client a few levels deep at most.
constexpr int kClientSearchDepth = 4;

// The children come in stacking order, bottom first; a window that is gone gives an empty list,
// the same as one without children.
std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

std::vector<Window> RootChildren(Display* display) {
  return Children(display, DefaultRootWindow(display));
}

bool HasProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A length of 0 asks for no data: the returned type alone tells, as it is None when the property
  // is absent.
  const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                        &type, &format, &count, &after, &data);
  if (data) XFree(data);
  return status == Success && type != None;
}

// Searches depth first and checks a window before its children, so the outermost window with
// WM_STATE on a branch wins. With a depth of 4 it looks at the window and up to four levels below.
std::optional<Window> FindClient(Display* display, Window window, Atom wmState, int depth) {
  if (HasProperty(display, window, wmState)) return window;
  if (depth == 0) return std::nullopt;
  for (Window child : Children(display, window)) {
    if (auto client = FindClient(display, child, wmState, depth - 1)) return client;
  }
  return std::nullopt;
}

// The client window of a root child: itself when it carries WM_STATE or has no client below it.
Window ClientOf(Display* display, Window window, Atom wmState) {
  return FindClient(display, window, wmState, kClientSearchDepth).value_or(window);
}

// No value means the read failed or the property is missing or of another type; a property that
// holds no windows gives an empty list instead.
std::optional<std::vector<Window>> WindowListProperty(Display* display, Window window,
                                                      Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so at most 65536 windows are read.
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) != Success)
    return std::nullopt;
  std::optional<std::vector<Window>> result;
  if (type == XA_WINDOW && format == 32) {
    // Xlib hands 32-bit items as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    result.emplace(items, items + count);
  }
  // Xlib may allocate a buffer even when it returns no items, so it is freed whether or not the
  // type matched.
  if (data) XFree(data);
  return result;
}

// The bytes of an 8-bit text property of the given type, or of any type with AnyPropertyType.
std::string TextProperty(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The limit is 1024 units of four bytes, so at most 4096 bytes of text are returned. On a type
  // mismatch the server reports the actual type without data, which the checks below turn into an
  // empty string.
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      actualType != None && (type == AnyPropertyType || actualType == type) && format == 8 && data)
    text.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return text;
}

// Keeps the first position of a window, so the order of the list is preserved.
void AddOnce(std::vector<Window>& windows, Window window) {
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
}

// The window manager's stacking list, bottom first, while it runs.
std::optional<std::vector<Window>> StackingList(Display* display, const X11Atoms& atoms) {
  // Checked first because a list left by a manager that has ended would name stale windows.
  if (!WindowManagerRuns(display, atoms)) return std::nullopt;
  return WindowListProperty(display, DefaultRootWindow(display), atoms.netClientListStacking);
}

}  // namespace

std::optional<long> CardinalProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<long> value;
  // Reads one item only: a longer property gives its first value, an empty one gives none.
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 1)
    value = *reinterpret_cast<const long*>(data);
  if (data) XFree(data);
  return value;
}

std::string WindowTitle(Display* display, Window window, const X11Atoms& atoms) {
  std::string title = TextProperty(display, window, atoms.netWmName, atoms.utf8String);
  // WM_NAME may be STRING, COMPOUND_TEXT or UTF8_STRING; all three hold ASCII as it stands.
  if (title.empty()) title = TextProperty(display, window, XA_WM_NAME, AnyPropertyType);
  return title;
}

pid_t WindowProcess(Display* display, Window window, const X11Atoms& atoms) {
  const auto pid = CardinalProperty(display, window, atoms.netWmPid);
  // A missing, zero or negative pid becomes -1, which matches no real process.
  return pid && *pid > 0 ? static_cast<pid_t>(*pid) : -1;
}

bool WindowManagerRuns(Display* display, const X11Atoms& atoms) {
  const auto check =
      WindowListProperty(display, DefaultRootWindow(display), atoms.netSupportingWmCheck);
  // Without exactly one window there is nothing to verify, and front() would be invalid on an
  // empty list.
  if (!check || check->size() != 1) return false;
  // A check window that is gone answers with an error, which the trap counts and forgives.
  const auto self = WindowListProperty(display, check->front(), atoms.netSupportingWmCheck);
  return self && *self == *check;
}

std::vector<Window> TopLevelClients(Display* display, const X11Atoms& atoms) {
  std::vector<Window> clients;
  // An empty list from a running manager is taken as it is; the root's children are walked only
  // when there is no list.
  if (auto stacking = StackingList(display, atoms)) {
    clients = std::move(*stacking);
  } else {
    for (Window child : RootChildren(display))
      AddOnce(clients, ClientOf(display, child, atoms.wmState));
  }
  // Both lists run from the bottom of the stack up.
  std::reverse(clients.begin(), clients.end());
  return clients;
}

// The order is that of discovery, not of stacking. With a frame F around client C and a plain
// window U, root children F and U give F, C, U, and C is not added again from the manager's list.
std::vector<Window> BroadcastTargets(Display* display, const X11Atoms& atoms) {
  std::vector<Window> targets;
  for (Window child : RootChildren(display)) {
    AddOnce(targets, child);
    AddOnce(targets, ClientOf(display, child, atoms.wmState));
  }
  if (auto clients = StackingList(display, atoms)) {
    for (Window client : *clients) AddOnce(targets, client);
  }
  return targets;
}

// Keeps the order and number of the windows: one that has vanished meanwhile stays in the result
// with pid -1 and an empty title.
std::vector<TopLevelWindow> DescribeWindows(Display* display, const X11Atoms& atoms,
                                            const std::vector<Window>& windows) {
  std::vector<TopLevelWindow> described;
  described.reserve(windows.size());
  for (Window window : windows) {
    described.push_back({static_cast<unsigned long>(window), WindowProcess(display, window, atoms),
                         WindowTitle(display, window, atoms)});
  }
  return described;
}

}  // namespace launcher
