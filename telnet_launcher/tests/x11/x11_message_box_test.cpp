// The launcher's own message box on a private X server, closed the ways a user closes it.

// GoogleTest comes before Xlib, whose macros None and Bool would break its headers.
#include <gtest/gtest.h>

#include "telnet_launcher/x11_message_box.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "telnet_launcher/x11_windows.h"
#include "testing/wait_until.h"
#include "testing/xvfb_server.h"

namespace launcher {
namespace {

// Each test shows the box in a second thread, which blocks until the box is answered, while the
// test thread plays the user over a connection of its own. It waits until the box is visible,
// sends the closing events of one CloseCase, and then expects the OK answer and no window left
// with the caption. Events are sent straight to the box window, so neither input focus nor a
// window manager is needed.
constexpr const char* kCaption = "Error Starting Windows Telnet";
constexpr const char* kText = "CmdLine = telnet host1\nErrorCode = 0x00000002";

// Sends the user's action to the box window as the X server would deliver it.
using CloseAction = std::function<void(Display*, Window)>;

// A key event carries a keycode, not a keysym, so the key is looked up in the server's own
// keyboard mapping.
void PressKey(Display* display, Window box, KeySym key) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = box;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, key);
  XSendEvent(display, box, False, KeyPressMask, &event);
  // XSendEvent only queues the request; without the flush the box might not see the key while this
  // thread waits for the answer.
  XFlush(display);
}

// Sends a press and then a release at the same point, with x and y relative to the box window.
void Click(Display* display, Window box, int x, int y) {
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = box;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    event.xbutton.x = x;
    event.xbutton.y = y;
    XSendEvent(display, box, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &event);
  }
  XFlush(display);
}

XWindowAttributes Attributes(Display* display, Window window) {
  // Zeroed so that a failed query leaves no stray values; a map_state of 0 is IsUnmapped, which
  // FindBox passes over.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return attributes;
}

struct CloseCase {
  // Also becomes the suffix of the test's name, so it must be unique and use only characters that
  // GoogleTest accepts there.
  const char* name;
  CloseAction close;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of CloseCase; without
// it a failure would print the raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class X11MessageBox : public ::testing::TestWithParam<CloseCase> {
 protected:
  void SetUp() override {
    if (!kt_testing::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(m_server.Start());
    // A window can vanish between being listed and being queried, and Xlib's default error handler
    // would end the whole test program.
    InstallX11ErrorTrap();
    // One connection for the thread that shows the box and one for the test thread, so that the
    // two do not share a Display while the box is up.
    m_boxDisplay = XOpenDisplay(m_server.DisplayName().c_str());
    m_userDisplay = XOpenDisplay(m_server.DisplayName().c_str());
    ASSERT_TRUE(m_boxDisplay && m_userDisplay);
    m_atoms = InternAtoms(m_userDisplay);
  }
  void TearDown() override {
    // Either pointer is still null if SetUp skipped the test or failed early.
    if (m_boxDisplay) XCloseDisplay(m_boxDisplay);
    if (m_userDisplay) XCloseDisplay(m_userDisplay);
  }

  // The mapped window titled with the caption, once it shows.
  Window FindBox() {
    Window box = None;
    kt_testing::WaitUntil([&] {
      for (Window window : TopLevelClients(m_userDisplay, m_atoms)) {
        // The title alone is not enough, since a window can carry it before it is mapped. If no
        // window qualifies in time, the result is None.
        if (WindowTitle(m_userDisplay, window, m_atoms) == kCaption &&
            Attributes(m_userDisplay, window).map_state == IsViewable) {
          box = window;
          break;
        }
      }
      return box != None;
    });
    return box;
  }

  kt_testing::XvfbServer m_server;
  Display* m_boxDisplay = nullptr;
  Display* m_userDisplay = nullptr;
  X11Atoms m_atoms;
};

TEST_P(X11MessageBox, ShowsCaptionAndClosesWithOk) {
  // Interned before the thread starts, as from then on m_boxDisplay belongs to that thread.
  const X11Atoms boxAtoms = InternAtoms(m_boxDisplay);
  // launch::async forces a real thread; a deferred call would run only at get(), and FindBox would
  // wait for a box that nobody had opened.
  auto answer = std::async(std::launch::async, [&] {
    return ShowX11MessageBox(m_boxDisplay, boxAtoms, kText, kCaption,
                             platform::kBoxOk | platform::kBoxIconError);
  });
  const Window box = FindBox();
  ASSERT_NE(box, None);
  const XWindowAttributes shown = Attributes(m_userDisplay, box);
  // Room for the icon and two lines of text above the OK button.
  EXPECT_GT(shown.width, 200);
  EXPECT_GT(shown.height, 60);

  GetParam().close(m_userDisplay, box);
  // The future's destructor waits for the thread, so leaving the test with the box still open
  // would hang instead of reporting the failure.
  if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    XDestroyWindow(m_userDisplay, box);  // frees the box so that the test can end
    XFlush(m_userDisplay);
    FAIL() << "the box did not close";
  }
  EXPECT_EQ(answer.get(), platform::kAnswerOk);
  XSync(m_userDisplay, False);
  for (Window window : TopLevelClients(m_userDisplay, m_atoms))
    EXPECT_NE(WindowTitle(m_userDisplay, window, m_atoms), kCaption) << "the box is still there";
}

INSTANTIATE_TEST_SUITE_P(
    UserActions, X11MessageBox,
    ::testing::Values(CloseCase{"Return", [](Display* d, Window w) { PressKey(d, w, XK_Return); }},
                      CloseCase{"Escape", [](Display* d, Window w) { PressKey(d, w, XK_Escape); }},
                      CloseCase{"ClickOnOk",
                                [](Display* d, Window w) {
                                  // The position is worked out from the real size: a box 300 wide
                                  // and 120 high is clicked at 150, 90.
                                  const XWindowAttributes a = Attributes(d, w);
                                  // The OK button sits centred above the bottom margin.
                                  Click(d, w, a.width / 2, a.height - 16 - 14);
                                }},
                      CloseCase{"WindowManagerClose",
                                [](Display* d, Window w) {
                                  // Builds the WM_PROTOCOLS message with which a window manager
                                  // asks a window to close: the requested protocol in l[0] and a
                                  // timestamp in l[1]. With an empty event mask it goes to the
                                  // client that created the window.
                                  XEvent event{};
                                  event.xclient.type = ClientMessage;
                                  event.xclient.window = w;
                                  event.xclient.message_type =
                                      XInternAtom(d, "WM_PROTOCOLS", False);
                                  event.xclient.format = 32;
                                  event.xclient.data.l[0] =
                                      static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
                                  event.xclient.data.l[1] = CurrentTime;
                                  XSendEvent(d, w, False, NoEventMask, &event);
                                  XFlush(d);
                                }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace launcher
