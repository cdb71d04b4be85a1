/*
 * Checks how a command line and two environment variables combine into a platform and a display,
 * and how the message about an unreachable display reads. The variables are passed in as plain
 * pointers, so the real environment plays no part and Qt is never started.
 */
#include "platform/window_system_request.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ReadWindowSystemRequest, ArgumentsOverTheEnvironmentAsQtReadsThem) {
  // A null pointer is an unset variable. Of two platform options the last wins, so xcb followed by
  // minimal needs no display server. In a list one name is enough: offscreen;xcb needs a server,
  // linuxfb;minimal does not.
  const struct {
    std::vector<std::string> arguments;
    const char* platformVariable;
    const char* displayVariable;
    std::string platform;
    std::string display;
    bool needsDisplayServer;
  } cases[] = {
      {{}, nullptr, nullptr, "", "", true},
      {{"-ONODE1"}, nullptr, ":0", "", ":0", true},
      {{}, "offscreen", nullptr, "offscreen", "", false},
      {{"-platform", "offscreen"}, "xcb", ":1", "offscreen", ":1", false},
      {{"--platform", "xcb", "-platform", "minimal"}, nullptr, nullptr, "minimal", "", false},
      {{"-platform", "xcb"}, "offscreen", nullptr, "xcb", "", true},
      {{"-display", ":7"}, nullptr, ":0", "", ":7", true},
      {{"--display", "host:2.0"}, nullptr, nullptr, "", "host:2.0", true},
      // An option without its value is left to Qt.
      {{"-platform"}, "offscreen", nullptr, "offscreen", "", false},
      {{"-platformx", "offscreen"}, nullptr, nullptr, "", "", true},
      {{}, "wayland-egl", nullptr, "wayland-egl", "", true},
      {{}, "offscreen;xcb", nullptr, "offscreen;xcb", "", true},
      {{}, "linuxfb;minimal", nullptr, "linuxfb;minimal", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " " +
                 (c.platformVariable ? c.platformVariable : "(unset)"));
    const WindowSystemRequest request =
        ReadWindowSystemRequest(c.arguments, c.platformVariable, c.displayVariable);
    EXPECT_EQ(request.platform, c.platform);
    EXPECT_EQ(request.display, c.display);
    EXPECT_EQ(request.NeedsDisplayServer(), c.needsDisplayServer);
  }
}

TEST(CannotOpenDisplayLine, NamesTheProgramAndTheDisplay) {
  EXPECT_EQ(CannotOpenDisplayLine("kestrix", ":99"),
            "kestrix: cannot open display \":99\": set DISPLAY or run under xvfb-run");
  // An empty display keeps its quotes, so the line shows that none was given.
  EXPECT_EQ(CannotOpenDisplayLine("pellaro", ""),
            "pellaro: cannot open display \"\": set DISPLAY or run under xvfb-run");
}

}  // namespace
}  // namespace platform
