// kestrix's find, text filter and follow driven as an operator drives them: the real program with
// --follow on a private X server (QT_QPA_PLATFORM=xcb) against real ktnmd and ktpmd, keys typed
// with xdotool, and what the list selects read back through Ctrl+C and the X clipboard (xclip).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"
#include "testing/xvfb_server.h"

namespace {

using kt_testing::ChildProcess;
using kt_testing::DaemonProcess;
using kt_testing::ProgramResult;
using kt_testing::ReadTextFile;
using kt_testing::RunProgram;
using kt_testing::TempDirectory;
using kt_testing::WriteTextFile;

constexpr const char* kExtensions[] = {".SUN", ".MON", ".TUE", ".WED", ".THU", ".FRI", ".SAT"};
constexpr std::chrono::seconds kProgramPatience{15};

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string Line(int i, const char* text) {
  char line[128];
  std::snprintf(line, sizeof line, "05/04/98 10:%02d:%02d %-8s %s %d down\tE%d", i / 60, i % 60,
                i % 2 ? "NODE1" : "NODE2", text, i, i);
  return line;
}

class Operator {
 public:
  explicit Operator(std::string display) : m_x{{"DISPLAY", std::move(display)}} {}
  bool Keys(std::initializer_list<std::string> keys) {
    std::vector<std::string> command = {"/usr/bin/xdotool", "key", "--delay", "30"};
    command.insert(command.end(), keys.begin(), keys.end());
    return RunProgram(command, m_x).exitStatus == 0;
  }
  bool Type(const std::string& text) {
    return RunProgram({"/usr/bin/xdotool", "type", "--delay", "30", text}, m_x).exitStatus == 0;
  }
  // The selected row's log line, as Ctrl+C in the list copies it.
  std::string Copied() {
    RunProgram({"/usr/bin/xdotool", "key", "ctrl+c"}, m_x);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const ProgramResult out = RunProgram({"/usr/bin/xclip", "-o", "-selection", "clipboard"}, m_x,
                                         std::chrono::seconds(5));
    return out.exitStatus == 0 ? out.out : "";
  }
  const kt_testing::Environment& X() const { return m_x; }

 private:
  kt_testing::Environment m_x;
};

TEST(KestrixFindProgramTest, FindsFiltersAndFollowsAsAnOperatorDrivesIt) {
  if (!kt_testing::XvfbServer::Installed() || !Exists("/usr/bin/xdotool") ||
      !Exists("/usr/bin/xclip"))
    GTEST_SKIP() << "needs Xvfb, xdotool and xclip";
  TempDirectory dir;
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  setenv("TEMP", dir.Path().c_str(), 1);
  const std::string install = dir.Path() + "/install/";
  std::filesystem::create_directories(install + "kestrix");
  // Every day's file holds 60 alarms; every third a DLCI alarm.
  std::string log = "05/04/98 00:00:00 Log Opened\r\n";
  for (int i = 0; i < 60; ++i) log += Line(i, i % 3 ? "Port" : "DLCI") + "\r\n";
  for (const char* extension : kExtensions)
    ASSERT_TRUE(WriteTextFile(install + "kestrix/Kestrix" + extension, log));
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::string todays = install + "kestrix/Kestrix" + kExtensions[today.tm_wday];

  DaemonProcess nmd(KT_KTNMD_PATH, dir.Path(), "ktnmd.dat");
  ASSERT_TRUE(nmd.Start({"--store", dir.File("nm.db"), "--port", "0", "--install-dir", install}))
      << nmd.StderrText();
  DaemonProcess pmd(KT_KTPMD_PATH, dir.Path(), "ktpmd.dat");
  ASSERT_TRUE(pmd.Start({"--port", "0"})) << pmd.StderrText();
  kt_testing::XvfbServer server;
  ASSERT_TRUE(server.Start());
  const std::string shots = dir.File("shots");
  ChildProcess kestrix;
  ASSERT_TRUE(kestrix.Start({KT_KESTRIX_PATH, "--follow"},
                            {{"DISPLAY", server.DisplayName()},
                             {"QT_QPA_PLATFORM", "xcb"},
                             {"KT_MESSAGE_BOX_LOG", dir.File("boxes.log")},
                             {"KT_SCREENSHOT_DIR", shots}},
                            dir.File("kestrix.err")));
  ASSERT_TRUE(
      kt_testing::WaitUntil([&] { return Exists(shots + "/kestrix-main.png"); }, kProgramPatience))
      << ReadTextFile(dir.File("kestrix.err"));

  Operator op(server.DisplayName());
  const ProgramResult found =
      RunProgram({"/usr/bin/xdotool", "search", "--sync", "--name", "^Kestrix$"}, op.X(),
                 std::chrono::seconds(10));
  ASSERT_EQ(found.exitStatus, 0) << found.err;
  const std::string window = found.out.substr(0, found.out.find('\n'));
  ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "windowfocus", "--sync", window}, op.X()).exitStatus,
            0);
  // Follow selected the last alarm; the list has the focus once Escape has closed the bar.
  ASSERT_TRUE(op.Keys({"Tab", "Tab", "Tab", "Tab"}));

  // Find: Ctrl+F, the query typed, Escape back to the list, which holds the match selected.
  ASSERT_TRUE(op.Keys({"ctrl+f"}));
  ASSERT_TRUE(op.Type("dlci 33 "));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(op.Keys({"Escape"}));
  EXPECT_EQ(op.Copied(), Line(33, "DLCI"));
  // Next from there, and previous back over the list's start.
  ASSERT_TRUE(op.Keys({"ctrl+f", "ctrl+a"}));
  ASSERT_TRUE(op.Type("DLCI"));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(op.Keys({"F3", "F3", "Escape"}));
  EXPECT_EQ(op.Copied(), Line(39, "DLCI"));

  // The text filter: only the DLCI alarms are listed, so the second row is alarm 3.
  ASSERT_TRUE(op.Keys({"ctrl+f", "alt+o"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // Home refills the page with no row selected; the first Down selects its first row.
  ASSERT_TRUE(op.Keys({"Escape", "Home", "Down", "Down"}));
  EXPECT_EQ(op.Copied(), Line(3, "DLCI"));

  // Follow: what is appended to today's file is listed, through the filter, at the list's end.
  ASSERT_TRUE(op.Keys({"End"}));
  for (int row = 0; row < 25; ++row) ASSERT_TRUE(op.Keys({"Down"}));
  {
    std::ofstream out(todays, std::ios::app | std::ios::binary);
    out << Line(60, "Port") << "\r\n" << Line(61, "DLCI") << "\r\n";
  }
  std::string last;
  EXPECT_TRUE(kt_testing::WaitUntil(
      [&] {
        last = op.Copied();
        return last == Line(61, "DLCI");
      },
      kProgramPatience))
      << last;
  // The filter off: the Port alarm is there too, just before it.
  ASSERT_TRUE(op.Keys({"ctrl+f", "alt+o"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(op.Keys({"Escape", "End"}));
  for (int row = 0; row < 25; ++row) ASSERT_TRUE(op.Keys({"Down"}));
  ASSERT_TRUE(op.Keys({"Up"}));
  EXPECT_EQ(op.Copied(), Line(60, "Port"));

  const ProgramResult closeNow =
      RunProgram({KT_KTCTL_PATH, "pm", "send-event", "26", "wm_CloseNow"}, {});
  EXPECT_EQ(closeNow.out, "1\n") << closeNow.err;
  EXPECT_EQ(kestrix.Wait(std::chrono::seconds(10)), 0);
  EXPECT_EQ(ReadTextFile(dir.File("boxes.log")), "");
}

}  // namespace
