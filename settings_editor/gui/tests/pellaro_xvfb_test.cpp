// pellaro as an operator runs it: a real program on a private X server (QT_QPA_PLATFORM=xcb),
// against real ktnmd and ktpmd processes, driven with xdotool keys only; what it saved is read
// back from ktnmd afterwards. Skips when Xvfb or xdotool is not installed.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings_editor/gui/testing/editor_daemons.h"
#include "testing/child_process.h"
#include "testing/xvfb_server.h"

namespace {

using editor_testing::EditorDaemons;
using kt_testing::ChildProcess;
using kt_testing::ProgramResult;
using kt_testing::RunProgram;
using kt_testing::XvfbServer;

bool XdotoolInstalled() {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (!directory.empty() && access((directory + "/xdotool").c_str(), X_OK) == 0) return true;
  }
  return false;
}

class PellaroOnXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Installed() || !XdotoolInstalled())
      GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-packages)";
    ASSERT_TRUE(m_daemons.StartNm()) << m_daemons.StartErrors();
    ASSERT_TRUE(m_daemons.StartPm()) << m_daemons.StartErrors();
    ASSERT_TRUE(m_display.Start());
  }
  void TearDown() override {
    if (m_pellaro.Running()) m_pellaro.Signal(SIGKILL);
  }

  // One xdotool command on the private display; its output without the line end.
  std::string Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"/usr/bin/env", "xdotool"});
    const ProgramResult result =
        RunProgram(arguments, {{"DISPLAY", m_display.DisplayName()}}, std::chrono::seconds(15));
    EXPECT_EQ(result.exitStatus, 0) << arguments[2] << ": " << result.err;
    std::string out = result.out;
    if (const std::size_t end = out.find('\n'); end != std::string::npos) out.resize(end);
    return out;
  }
  // Waits for the top-level window with exactly this title and gives it the keyboard.
  void FocusWindowNamed(const std::string& title) {
    const std::string window = Xdotool({"search", "--sync", "--name", "^" + title + "$"});
    ASSERT_FALSE(window.empty()) << title;
    Xdotool({"windowfocus", "--sync", window});
  }

  EditorDaemons m_daemons;
  XvfbServer m_display;
  ChildProcess m_pellaro;
};

TEST_F(PellaroOnXvfbTest, TypedValuesTabbedAndConfirmedWithReturnReachKtnmd) {
  kt_testing::Environment environment = m_daemons.ProgramEnvironment();
  environment["DISPLAY"] = m_display.DisplayName();
  environment["QT_QPA_PLATFORM"] = "xcb";
  ASSERT_TRUE(
      m_pellaro.Start({KT_PELLARO_PATH}, environment, m_daemons.Directory() + "/pellaro.err"));

  FocusWindowNamed("Customize");
  // From the first community field past the second (both empty: no question) to Poll Interval.
  Xdotool({"key", "Tab", "Tab"});
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "300"});
  Xdotool({"key", "Tab"});
  // Status Query Timeout is clamped to its maximum when it loses the focus.
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "99"});
  Xdotool({"key", "Tab"});
  // To FRAP/SNMP, whose first field has the focus then.
  Xdotool({"key", "ctrl+Tab"});
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "77"});
  Xdotool({"key", "Return"});
  // The restart notice, a real box whose caption is the application title.
  FocusWindowNamed("     ");
  Xdotool({"key", "Return"});

  EXPECT_EQ(m_pellaro.Wait(std::chrono::seconds(15)), 0);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "PollInterval"), 300);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "QueryTimeOut"), 60);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "FrapFullPollInterval"), 77);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "FrapRetry"), 3);
  EXPECT_EQ(m_daemons.StoredInt("AutoInstall", "RetryDelay"), 4) << "a page never shown";
}

}  // namespace
