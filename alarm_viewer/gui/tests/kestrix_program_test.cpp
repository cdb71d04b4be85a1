// kestrix run as an operator runs it: the real program on a private X server (QT_QPA_PLATFORM=xcb)
// against real ktnmd and ktpmd, started with -ONODE1, Alt+P pressed with xdotool, the export file
// and the PDF printout read back, then ended by wm_CloseNow through ktpmd.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "alarm_viewer/gui/tests/kestrix_on_x.h"
#include "testing/child_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace {

using kestrix_on_x::Exists;
using kestrix_on_x::KestrixOnX;
using kestrix_on_x::kProgramPatience;
using kt_testing::ProgramResult;
using kt_testing::ReadTextFile;
using kt_testing::RunProgram;
using kt_testing::TempDirectory;

// Runs of blanks and TABs as one blank, without the CR and the page breaks.
std::string Normalised(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\r' || c == '\f') continue;
    const bool blank = c == ' ' || c == '\t';
    // Drops leading blanks and all but the first of a run; a trailing one is taken off after the
    // loop. A page break, "NODE1", three blanks, "Port", a TAB and "3 " become "NODE1 Port 3".
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Lines left empty by Normalised are dropped, so the spacing of the PDF layout does not count and
// log, export and printout can be compared directly.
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
  // Whatever today is, its file holds two units.
  std::string log = "05/04/98 00:00:00 Log Opened\r\n";
  for (int i = 0; i < 60; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "05/04/98 10:%02d:00 %-8s %s %d down\tE%d\r\n", i,
                  i % 2 ? "NODE1" : "NODE2", i % 3 ? "Port" : "DLCI", i, i);
    log += line;
  }
  const std::string pdf = dir.File("alarms.pdf");
  std::filesystem::create_directories(dir.File("shots"));
  KestrixOnX run(dir);
  ASSERT_NO_FATAL_FAILURE(run.Start(log, {"-ONODE1"}, {{"KT_PRINT_TO_PDF", pdf}}));
  ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "alt+p"}, run.X()).exitStatus, 0);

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

  run.CloseNow();
}

}  // namespace
