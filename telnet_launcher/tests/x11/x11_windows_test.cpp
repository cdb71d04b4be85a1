// Reading the top-level windows of a private X server: their order, process and title, the
// client inside a window manager's frame, and the window manager's own stacking list.

// GoogleTest comes before Xlib, whose macros None and Bool would break its headers.
#include <gtest/gtest.h>

#include "telnet_launcher/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "testing/xvfb_server.h"

namespace launcher {
namespace {

class X11Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kt_testing::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(m_server.Start());
    InstallX11ErrorTrap();
    m_display = XOpenDisplay(m_server.DisplayName().c_str());
    ASSERT_NE(m_display, nullptr);
    m_atoms = InternAtoms(m_display);
  }
  void TearDown() override {
    if (m_display) XCloseDisplay(m_display);
  }

  Window Create(Window parent, const char* title, long pid) {
    const Window window = XCreateSimpleWindow(m_display, parent, 0, 0, 50, 50, 0, 0, 0);
    if (title) XStoreName(m_display, window, title);
    if (pid > 0)
      XChangeProperty(m_display, window, m_atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
    return window;
  }
  Window Create(const char* title, long pid) {
    return Create(DefaultRootWindow(m_display), title, pid);
  }

  void SetWindowList(Window on, Atom property, const std::vector<Window>& windows) {
    std::vector<long> items(windows.begin(), windows.end());
    XChangeProperty(m_display, on, property, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
  }

  // What an EWMH window manager puts up: the root and its check window name the check window.
  void AnnounceWindowManager(Window check, Window selfCheck = None) {
    SetWindowList(DefaultRootWindow(m_display), m_atoms.netSupportingWmCheck, {check});
    SetWindowList(check, m_atoms.netSupportingWmCheck, {selfCheck == None ? check : selfCheck});
  }

  kt_testing::XvfbServer m_server;
  Display* m_display = nullptr;
  X11Atoms m_atoms;
};

TEST_F(X11Windows, RootChildrenTopmostFirstWithProcessAndTitle) {
  const Window bottom = Create("Telnet - host1", 100);
  const Window middle = Create(nullptr, 0);
  const Window top = Create("plain", 200);
  // The UTF-8 name wins over WM_NAME.
  const std::string utf8 = "TELNET \xc3\xa9";
  XChangeProperty(m_display, top, m_atoms.netWmName, m_atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  XSync(m_display, False);

  const std::vector<Window> clients = TopLevelClients(m_display, m_atoms);
  EXPECT_EQ(clients, (std::vector<Window>{top, middle, bottom}));
  const std::vector<TopLevelWindow> described = DescribeWindows(m_display, m_atoms, clients);
  ASSERT_EQ(described.size(), 3u);
  EXPECT_EQ(described[0].pid, 200);
  EXPECT_EQ(described[0].title, utf8);
  EXPECT_EQ(described[1].pid, -1);
  EXPECT_EQ(described[1].title, "");
  EXPECT_EQ(described[2].pid, 100);
  EXPECT_EQ(described[2].title, "Telnet - host1");

  XRaiseWindow(m_display, bottom);
  XSync(m_display, False);
  EXPECT_EQ(TopLevelClients(m_display, m_atoms).front(), bottom);
}

TEST_F(X11Windows, TitleInCompoundTextIsRead) {
  // Toolkits store WM_NAME as COMPOUND_TEXT when the title does not fit Latin-1.
  const Window window = Create(nullptr, 100);
  const std::string title = "Telnet - host1 \x1b-F\xe1";
  XChangeProperty(m_display, window, XA_WM_NAME, XInternAtom(m_display, "COMPOUND_TEXT", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XSync(m_display, False);
  EXPECT_EQ(WindowTitle(m_display, window, m_atoms), title);
  EXPECT_EQ(FindTelnetWindow(DescribeWindows(m_display, m_atoms, {window}), 100), window);
}

TEST_F(X11Windows, ClientInsideFrameStandsForTheFrame) {
  const Window frame = Create(nullptr, 0);
  const Window decoration = Create(frame, "title bar", 0);
  const Window client = Create(frame, "Telnet - host1", 300);
  const long normalState[] = {1, 0};
  XChangeProperty(m_display, client, m_atoms.wmState, m_atoms.wmState, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(normalState), 2);
  const Window hidden = Create("requester", 0);
  XSync(m_display, False);

  EXPECT_EQ(TopLevelClients(m_display, m_atoms), (std::vector<Window>{hidden, client}));
  EXPECT_EQ(FindTelnetWindow(
                DescribeWindows(m_display, m_atoms, TopLevelClients(m_display, m_atoms)), 300),
            client);
  // The broadcast reaches the frame, its client and the hidden window; not the decoration.
  const std::vector<Window> targets = BroadcastTargets(m_display, m_atoms);
  EXPECT_EQ(targets, (std::vector<Window>{frame, client, hidden}));
  (void)decoration;
}

TEST_F(X11Windows, WindowManagerStackingListGivesTheOrder) {
  const Window a = Create("a", 1);
  const Window b = Create("b", 2);
  const Window unlisted = Create("hidden", 3);
  // Bottom to top, as window managers keep it: a above b although the server stacks b on top.
  SetWindowList(DefaultRootWindow(m_display), m_atoms.netClientListStacking, {b, a});
  AnnounceWindowManager(Create(nullptr, 0));
  XSync(m_display, False);
  ASSERT_TRUE(WindowManagerRuns(m_display, m_atoms));

  EXPECT_EQ(TopLevelClients(m_display, m_atoms), (std::vector<Window>{a, b}));
  const std::vector<Window> targets = BroadcastTargets(m_display, m_atoms);
  for (Window window : {a, b, unlisted})
    EXPECT_EQ(std::count(targets.begin(), targets.end(), window), 1) << window;
}

// A window manager that died leaves its list on the root, naming windows that may be gone and
// missing those that came after it: the root's children count then, as without a window manager.
TEST_F(X11Windows, StackingListOfAWindowManagerThatIsGoneIsIgnored) {
  const Window gone = Create("old client", 7);
  const Window telnet = Create("Telnet - host1", 300);
  const Window other = Create("other", 0);
  const Window check = Create(nullptr, 0);
  const Window elsewhere = Create(nullptr, 0);
  SetWindowList(DefaultRootWindow(m_display), m_atoms.netClientListStacking, {gone});
  struct Case {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"check window destroyed",
       [&] {
         AnnounceWindowManager(check);
         XDestroyWindow(m_display, check);
       }},
      {"check window names another", [&] { AnnounceWindowManager(elsewhere, other); }},
      {"check window without the property",
       [&] { SetWindowList(DefaultRootWindow(m_display), m_atoms.netSupportingWmCheck, {other}); }},
      {"no check on the root",
       [&] {
         XDeleteProperty(m_display, DefaultRootWindow(m_display), m_atoms.netSupportingWmCheck);
       }},
  };
  XDestroyWindow(m_display, gone);
  for (const Case& c : cases) {
    c.arrange();
    XSync(m_display, False);
    EXPECT_FALSE(WindowManagerRuns(m_display, m_atoms)) << c.name;
    const std::vector<Window> clients = TopLevelClients(m_display, m_atoms);
    EXPECT_EQ(FindTelnetWindow(DescribeWindows(m_display, m_atoms, clients), 300), telnet)
        << c.name;
    const std::vector<Window> targets = BroadcastTargets(m_display, m_atoms);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), gone), 0) << c.name;
    EXPECT_EQ(std::count(targets.begin(), targets.end(), telnet), 1) << c.name;
  }
}

}  // namespace
}  // namespace launcher
