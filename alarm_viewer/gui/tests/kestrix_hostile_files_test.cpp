// kestrix as a process (offscreen) against real ktnmd and ktpmd, with today's alarm log replaced
// by what a crash, a mistake or an attacker can leave at its path: a FIFO that nobody writes, a
// link to an endless device, one very long line, megabytes of NUL bytes. Each time the first page
// is shown within 2 s (its screenshot written) and wm_CloseNow ends the program with status 0.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace {

using kt_testing::ChildProcess;
using kt_testing::DaemonProcess;
using kt_testing::ReadTextFile;
using kt_testing::RunProgram;
using kt_testing::TempDirectory;
using kt_testing::WriteTextFile;
using Clock = std::chrono::steady_clock;

constexpr const char* kExtensions[] = {".SUN", ".MON", ".TUE", ".WED", ".THU", ".FRI", ".SAT"};
constexpr auto kFirstPageBound = std::chrono::seconds(2);

// One case of the parameterised test: `what` becomes the last part of the test's name, `make` puts
// the file at the path it is given. `make` returns void, which gtest's ASSERT macros in the
// lambdas below require.
struct HostileDay {
  const char* what;
  std::function<void(const std::string& path)> make;
};

// gtest finds this by argument-dependent lookup, so it must stay in HostileDay's namespace;
// without it the parameter would be printed as raw bytes.
void PrintTo(const HostileDay& day, std::ostream* out) {
  *out << day.what;
}

// `length` counts the 33-character alarm prefix but not the closing CR LF: 16 MiB gives 16,777,183
// fillers and 16,777,218 bytes in all. It must be at least 33, or the unsigned subtraction wraps
// round.
std::string LongLine(std::size_t length, char filler) {
  std::string line = "12/30/26 10:00:00 NODE1   Port 1 ";
  line.append(length - line.size(), filler);
  return line + "\r\n";
}

class KestrixHostileFilesTest : public ::testing::TestWithParam<HostileDay> {};

TEST_P(KestrixHostileFilesTest, ShowsTheFirstPageWithinTwoSecondsAndEndsOnCloseNow) {
  TempDirectory dir;
  const std::string install = dir.Path() + "/install/";
  std::filesystem::create_directories(install + "kestrix");
  // Every day's file is the hostile one, whatever today is.
  for (const char* extension : kExtensions)
    GetParam().make(install + "kestrix/Kestrix" + extension);
  DaemonProcess nmd(KT_KTNMD_PATH, dir.Path(), "ktnmd.dat");
  // Only ktnmd is given the install directory; neither kestrix's command line nor its environment
  // below names it.
  ASSERT_TRUE(nmd.Start({"--store", dir.File("nm.db"), "--port", "0", "--install-dir", install}))
      << nmd.StderrText();
  DaemonProcess pmd(KT_KTPMD_PATH, dir.Path(), "ktpmd.dat");
  ASSERT_TRUE(pmd.Start({"--port", "0"})) << pmd.StderrText();

  const std::string shot = dir.File("shots/kestrix-main.png");
  std::filesystem::create_directories(dir.File("shots"));
  // ktctl gets this environment too, so it runs with the same TEMP as the kestrix it has to reach.
  const kt_testing::Environment environment = {{"TEMP", dir.Path()},
                                               {"KT_PROFILE_DIR", dir.Path()},
                                               {"QT_QPA_PLATFORM", "offscreen"},
                                               {"KT_MESSAGE_BOX_LOG", dir.File("boxes.log")},
                                               {"KT_SCREENSHOT_DIR", dir.File("shots")}};
  ChildProcess kestrix;
  // Taken before the launch, so the two seconds include the program's own start-up.
  const auto start = Clock::now();
  ASSERT_TRUE(kestrix.Start({KT_KESTRIX_PATH}, environment, dir.File("kestrix.err")));
  struct stat info {};
  // The screenshot's existence is the sign that the page was shown. A miss does not end the test,
  // so the close and the exit status are still checked.
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return ::stat(shot.c_str(), &info) == 0; },
                                    start + kFirstPageBound))
      << "no first page within 2 s\n"
      << ReadTextFile(dir.File("kestrix.err"));

  const auto closeNow =
      RunProgram({KT_KTCTL_PATH, "pm", "send-event", "26", "wm_CloseNow"}, environment);
  EXPECT_EQ(closeNow.out, "1\n") << closeNow.err;
  EXPECT_EQ(kestrix.Wait(std::chrono::seconds(10)), 0) << ReadTextFile(dir.File("kestrix.err"));
  // Any text here means a message box was logged during the run.
  EXPECT_EQ(ReadTextFile(dir.File("boxes.log")), "");
}

INSTANTIATE_TEST_SUITE_P(
    Days, KestrixHostileFilesTest,
    ::testing::Values(HostileDay{"FifoWithoutAWriter",
                                 [](const std::string& path) {
                                   // A plain blocking open for reading waits on a FIFO until some
                                   // process opens it for writing, and here none does.
                                   ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                 }},
                      HostileDay{"LinkToDevZero",
                                 [](const std::string& path) {
                                   // A read of this device never comes to an end of file, so
                                   // reading until the end would not finish.
                                   std::filesystem::create_symlink("/dev/zero", path);
                                 }},
                      HostileDay{"OneLineOf16MiB",
                                 [](const std::string& path) {
                                   // Static, so the big string is built once and written for all
                                   // seven extensions.
                                   static const std::string day =
                                       LongLine(std::size_t{16} << 20, 'x');
                                   ASSERT_TRUE(WriteTextFile(path, day));
                                 }},
                      HostileDay{"FourMiBOfNulBytes",
                                 [](const std::string& path) {
                                   // 4,194,304 NULs without a single line end.
                                   static const std::string day(std::size_t{4} << 20, '\0');
                                   ASSERT_TRUE(WriteTextFile(path, day));
                                 }}),
    [](const ::testing::TestParamInfo<HostileDay>& info) { return std::string(info.param.what); });

}  // namespace
