#include "telnet_launcher/telnet_launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/profile_file.h"
#include "telnet_launcher/failure_boxes.h"
#include "telnet_launcher/registration_record.h"
#include "telnet_launcher/telnet_command.h"
#include "testing/temp_directory.h"

namespace launcher {
namespace {

constexpr pid_t kLauncherPid = 0x4D2;
// 0x929 is 2345 in decimal, the number in the expected "wait 2345"; the launcher's id shows up in
// hex, as section 4D2.
constexpr pid_t kTelnetPid = 0x929;

struct Box {
  std::string caption;
  std::string text;
  unsigned style;
  bool operator==(const Box&) const = default;
};

// Plays the window system: a scripted start and window list, and a broadcast that reads the
// registration record the way a receiver does while it handles the message.
class ScriptedPlatform : public LauncherPlatform {
 public:
  explicit ScriptedPlatform(std::string registrationPath)
      : m_registrationPath(std::move(registrationPath)) {}

  TelnetStart StartTelnet(const std::string& commandLine) override {
    calls.push_back("start " + commandLine);
    return start;
  }
  void WaitForInputIdle(pid_t pid) override { calls.push_back("wait " + std::to_string(pid)); }
  std::vector<TopLevelWindow> TopLevelWindows() override {
    calls.push_back("windows");
    return windows;
  }
  void BroadcastRegister(pid_t launcherPid, unsigned long telnetWindow) override {
    calls.push_back("broadcast " + RegistrationSection(launcherPid) + " " +
                    WindowHandleText(telnetWindow));
    // The read has to happen inside the call, because the launcher deletes the section right after
    // the broadcast returns. The fallback "<absent>" keeps a missing key apart from an empty name.
    const std::string section = RegistrationSection(launcherPid);
    readName = platform::ReadProfileString(m_registrationPath, section, "Name", "<absent>");
    readWindow = platform::ReadProfileString(m_registrationPath, section, "hWnd", "<absent>");
  }

  // The start succeeds unless a test replaces this, for example with {false, -1, 2} for a start
  // that fails with error 2.
  TelnetStart start{true, kTelnetPid, 0};
  std::vector<TopLevelWindow> windows;
  std::vector<std::string> calls;
  std::string readName;
  std::string readWindow;

 private:
  std::string m_registrationPath;
};

class TelnetLauncherRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests set this variable and others expect the default command, so it is cleared before
    // each test.
    unsetenv("KT_TELNET_COMMAND");
    platform::SetMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
      m_boxes.push_back({request.caption, request.text, request.style});
      return platform::kAnswerOk;
    });
  }
  // The presenter holds a pointer to this fixture, so it has to be taken out before the fixture is
  // destroyed.
  void TearDown() override { platform::SetMessageBoxPresenter({}); }

  CTelnetLauncher Launcher(const std::string& address, const std::string& name) {
    return CTelnetLauncher(m_platform, LaunchRequest{address, name}, kLauncherPid, m_path);
  }

  kt_testing::TempDirectory m_dir;
  std::string m_path = m_dir.File(kRegistrationFileName);
  ScriptedPlatform m_platform{m_path};
  std::vector<Box> m_boxes;
};

constexpr unsigned kErrorBox = platform::kBoxOk | platform::kBoxIconError;

TEST_F(TelnetLauncherRequest, AnnouncesMatchingWindowThenRemovesRecord) {
  // The first window has the title but the launcher's process, the second has telnet's process but
  // another title. Only the third has both, so 0x1C00003 is announced although it comes last.
  m_platform.windows = {{0x111, kLauncherPid, "Telnet"},
                        {0x222, kTelnetPid, "xterm"},
                        {0x1C00003, kTelnetPid, "TELNET - host1"}};
  CTelnetLauncher launcher = Launcher("host1", "Port12");
  EXPECT_EQ(launcher.State(), LauncherState::kWaiting);

  EXPECT_TRUE(launcher.OnStartTelnet());
  EXPECT_EQ(launcher.State(), LauncherState::kEnding);
  const std::vector<std::string> expected = {"start xterm -T telnet -e telnet host1", "wait 2345",
                                             "windows", "broadcast 4D2 1C00003"};
  EXPECT_EQ(m_platform.calls, expected);
  EXPECT_EQ(m_platform.readName, "Port12");
  EXPECT_EQ(m_platform.readWindow, "1C00003");
  EXPECT_TRUE(platform::ProfileSections(m_path).empty());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TelnetLauncherRequest, WithoutNameAnnouncesEmptyNameAndEmptyAddressKeepsBlank) {
  setenv("KT_TELNET_COMMAND", "telnet", 1);
  m_platform.windows = {{0x77, kTelnetPid, "telnet"}};
  CTelnetLauncher launcher = Launcher("", "");
  EXPECT_TRUE(launcher.OnStartTelnet());
  EXPECT_EQ(m_platform.calls.front(), "start telnet ");
  // Empty and not "<absent>": the key was written, with no value.
  EXPECT_EQ(m_platform.readName, "");
  EXPECT_EQ(m_platform.readWindow, "77");
}

TEST_F(TelnetLauncherRequest, SecondStartRequestIsLeftToDefaultHandling) {
  m_platform.windows = {{0x77, kTelnetPid, "Telnet - host1"}};
  CTelnetLauncher launcher = Launcher("host1", "Port12");
  EXPECT_TRUE(launcher.OnStartTelnet());
  // The first request left the state at kEnding, so this one returns before it reaches the
  // platform, and the start count stays at 1.
  EXPECT_FALSE(launcher.OnStartTelnet());
  EXPECT_EQ(std::count_if(m_platform.calls.begin(), m_platform.calls.end(),
                          [](const std::string& call) { return call.starts_with("start "); }),
            1);
}

TEST_F(TelnetLauncherRequest, FailedStartShowsCommandLineAndErrorCode) {
  setenv("KT_TELNET_COMMAND", "/no/such/telnet", 1);
  m_platform.start = {false, -1, 2};
  CTelnetLauncher launcher = Launcher("host1", "Port12");
  EXPECT_TRUE(launcher.OnStartTelnet());
  EXPECT_EQ(launcher.State(), LauncherState::kEnding);
  const std::vector<Box> expected = {{"Error Starting Windows Telnet",
                                      "CmdLine = /no/such/telnet host1\nErrorCode = 0x00000002",
                                      kErrorBox}};
  EXPECT_EQ(m_boxes, expected);
  // Nothing follows the failed start: no wait, no window list and no broadcast.
  EXPECT_EQ(m_platform.calls, std::vector<std::string>{"start /no/such/telnet host1"});
  EXPECT_TRUE(platform::ProfileSections(m_path).empty());
}

TEST_F(TelnetLauncherRequest, NoMatchingWindowShowsBothBoxesInOrder) {
  // Telnet titles of other processes and other titles of the telnet process do not count.
  m_platform.windows = {{0x111, kTelnetPid + 1, "Telnet - host1"},
                        {0x222, kTelnetPid, "Console - host1"}};
  CTelnetLauncher launcher = Launcher("host1", "Port12");
  EXPECT_TRUE(launcher.OnStartTelnet());
  // One call to ShowWindowNotFound brings up both of these boxes.
  const std::vector<Box> expected = {
      {"GetWinTelnetInfo Failed", "Unable To Locate Application Window", kErrorBox},
      {"Error Starting Windows Telnet", "Window Not Found", kErrorBox}};
  EXPECT_EQ(m_boxes, expected);
  EXPECT_EQ(m_platform.calls.back(), "windows");
  // The missing file shows that no record was written; an empty section list would also fit a
  // record written and then deleted.
  EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(TelnetLauncherRequest, AddressThatTelnetWouldTakeAsOptionsIsNeverRun) {
  CTelnetLauncher launcher = Launcher("-n/home/user/.profile", "Port12");
  EXPECT_TRUE(launcher.OnStartTelnet());
  // The address is refused before the platform is used, so not even a start is logged. The code
  // 0x16 in the box is 22, which is EINVAL on Linux.
  EXPECT_TRUE(m_platform.calls.empty());
  const std::vector<Box> expected = {
      {"Error Starting Windows Telnet",
       "CmdLine = xterm -T telnet -e telnet -n/home/user/.profile\nErrorCode = 0x00000016",
       kErrorBox}};
  EXPECT_EQ(m_boxes, expected);
}

TEST_F(TelnetLauncherRequest, TabInAddressGivesTelnetHostAndPort) {
  m_platform.windows = {{0x77, kTelnetPid, "Telnet - host1"}};
  CTelnetLauncher launcher = Launcher("host1\t23", "Port12");
  EXPECT_TRUE(launcher.OnStartTelnet());
  EXPECT_EQ(m_platform.calls.front(), "start xterm -T telnet -e telnet host1\t23");
  // Five words come from the template and two from the address, because the tab that was passed on
  // unchanged splits host from port.
  EXPECT_EQ(platform::SplitCommandLine(BuildTelnetCommand(kDefaultTelnetCommand, "host1\t23")),
            (std::vector<std::string>{"xterm", "-T", "telnet", "-e", "telnet", "host1", "23"}));
  EXPECT_TRUE(m_boxes.empty());
}

TEST(FailureBoxes, StartFailureTextPadsErrorCodeToEightDigits) {
  // 0xD has one digit and gets seven zeros in front; the blank after telnet is kept.
  EXPECT_EQ(StartFailureText("telnet ", 0xD), "CmdLine = telnet \nErrorCode = 0x0000000D");
}

}  // namespace
}  // namespace launcher
