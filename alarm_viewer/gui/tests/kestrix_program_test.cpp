// kestrix run as an operator runs it: the real program on a private X server (QT_QPA_PLATFORM=xcb)
// against real ktnmd and ktpmd, started with -ONODE1, Alt+P pressed with xdotool, the export file
// and the PDF printout read back, then ended by wm_CloseNow through ktpmd.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// A program that starts on a private X server and prints is slower than a daemon's answer.
constexpr std::chrono::seconds kProgramPatience{15};

// Runs of blanks and TABs as one blank, without the CR and the page breaks.
std::string Normalised(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\r' || c == '\f') continue;
    const bool blank = c == ' ' || c == '\t';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!Normalised(line).empty()) lines.push_back(Normalised(line));
  return lines;
}

TEST(KestrixProgramTest, PrintsTheUnitOfTheCommandLineWithAltPAndEndsOnCloseNow) {
  if (!kt_testing::XvfbServer::Installed() || !Exists("/usr/bin/xdotool") ||
      !Exists("/usr/bin/pdftotext"))
    GTEST_SKIP() << "needs Xvfb, xdotool and pdftotext";
  TempDirectory dir;
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  setenv("TEMP", dir.Path().c_str(), 1);
  const std::string install = dir.Path() + "/install/";
  std::filesystem::create_directories(install + "kestrix");
  // Whatever today is, its file holds two units.
  std::string log = "05/04/98 00:00:00 Log Opened\r\n";
  for (int i = 0; i < 60; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "05/04/98 10:%02d:00 %-8s %s %d down\tE%d\r\n", i,
                  i % 2 ? "NODE1" : "NODE2", i % 3 ? "Port" : "DLCI", i, i);
    log += line;
  }
  for (const char* extension : kExtensions)
    ASSERT_TRUE(WriteTextFile(install + "kestrix/Kestrix" + extension, log));

  DaemonProcess nmd(KT_KTNMD_PATH, dir.Path(), "ktnmd.dat");
  ASSERT_TRUE(nmd.Start({"--store", dir.File("nm.db"), "--port", "0", "--install-dir", install}))
      << nmd.StderrText();
  DaemonProcess pmd(KT_KTPMD_PATH, dir.Path(), "ktpmd.dat");
  ASSERT_TRUE(pmd.Start({"--port", "0"})) << pmd.StderrText();
  kt_testing::XvfbServer server;
  ASSERT_TRUE(server.Start());

  const std::string pdf = dir.File("alarms.pdf");
  const std::string shots = dir.File("shots");
  std::filesystem::create_directories(shots);
  ChildProcess kestrix;
  ASSERT_TRUE(kestrix.Start({KT_KESTRIX_PATH, "-ONODE1"},
                            {{"DISPLAY", server.DisplayName()},
                             {"QT_QPA_PLATFORM", "xcb"},
                             {"KT_PRINT_TO_PDF", pdf},
                             {"KT_MESSAGE_BOX_LOG", dir.File("boxes.log")},
                             {"KT_SCREENSHOT_DIR", shots}},
                            dir.File("kestrix.err")));
  // The picture is taken once the start-up read has shown its page.
  ASSERT_TRUE(
      kt_testing::WaitUntil([&] { return Exists(shots + "/kestrix-main.png"); }, kProgramPatience))
      << ReadTextFile(dir.File("kestrix.err"));

  const kt_testing::Environment x = {{"DISPLAY", server.DisplayName()}};
  const ProgramResult found = RunProgram(
      {"/usr/bin/xdotool", "search", "--sync", "--name", "^Kestrix$"}, x, std::chrono::seconds(10));
  ASSERT_EQ(found.exitStatus, 0) << found.err;
  const std::string window = found.out.substr(0, found.out.find('\n'));
  ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "windowfocus", "--sync", window}, x).exitStatus, 0);
  ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "alt+p"}, x).exitStatus, 0);

  // The export holds the NODE1 alarms of the day, as the log has them.
  std::vector<std::string> expected;
  for (const std::string& line : Lines(log))
    if (line.find(" NODE1 ") != std::string::npos) expected.push_back(line);
  ASSERT_TRUE(kt_testing::WaitUntil(
      [&] { return Lines(ReadTextFile("LogAllFile.txt")).size() == 30u; }, kProgramPatience));
  const std::string exported = ReadTextFile("LogAllFile.txt");
  EXPECT_EQ(Lines(exported), expected);
  EXPECT_NE(exported.find("\r\n"), std::string::npos);

  // Every exported line is on the printout, in order.
  std::vector<std::string> printed;
  ASSERT_TRUE(kt_testing::WaitUntil(
      [&] {
        const ProgramResult text = RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}, {});
        printed = Lines(text.out);
        return text.exitStatus == 0 && printed.size() >= expected.size();
      },
      kProgramPatience));
  EXPECT_EQ(printed, expected);

  const ProgramResult closeNow =
      RunProgram({KT_KTCTL_PATH, "pm", "send-event", "26", "wm_CloseNow"}, {});
  EXPECT_EQ(closeNow.out, "1\n") << closeNow.err;
  EXPECT_EQ(kestrix.Wait(std::chrono::seconds(10)), 0);
  EXPECT_EQ(ReadTextFile(dir.File("boxes.log")), "");
}

}  // namespace
