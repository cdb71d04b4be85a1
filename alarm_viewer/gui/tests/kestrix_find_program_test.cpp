// kestrix's find, text filter and follow driven as an operator drives them: the real program with
// --follow on a private X server (QT_QPA_PLATFORM=xcb) against real ktnmd and ktpmd, keys typed
// with xdotool, and what the list selects read back through Ctrl+C and the X clipboard (xclip).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "alarm_viewer/gui/tests/kestrix_on_x.h"
#include "testing/child_process.h"
#include "testing/temp_directory.h"
#include "testing/wait_until.h"
#include "testing/xvfb_server.h"

namespace {

using kestrix_on_x::Exists;
using kestrix_on_x::KestrixOnX;
using kestrix_on_x::kExtensions;
using kestrix_on_x::kProgramPatience;
using kt_testing::ProgramResult;
using kt_testing::RunProgram;
using kt_testing::TempDirectory;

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
  // Every day's file holds 60 alarms; every third a DLCI alarm.
  std::string log = "05/04/98 00:00:00 Log Opened\r\n";
  for (int i = 0; i < 60; ++i) log += Line(i, i % 3 ? "Port" : "DLCI") + "\r\n";
  KestrixOnX run(dir);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::string todays = run.Install() + "kestrix/Kestrix" + kExtensions[today.tm_wday];
  ASSERT_NO_FATAL_FAILURE(run.Start(log, {"--follow"}));

  Operator op(run.X().at("DISPLAY"));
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

  run.CloseNow();
}

}  // namespace
