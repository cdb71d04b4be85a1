// Every program of the toolset run as an operator runs it: --version and --help answered on
// stdout before anything else happens (no display, no daemon, no file), and the GUI programs,
// where no display can be opened, saying so in one line instead of aborting. Runs go through
// env(1), so that DISPLAY and the tests' QT_QPA_PLATFORM can be taken away.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kt_version.h"
#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace {

using kt_testing::ProgramResult;
using kt_testing::TempDirectory;

struct Program {
  const char* path;
  const char* name;
};

std::vector<Program> AllPrograms() {
  std::vector<Program> programs = {{KT_KTNMD_PATH, "ktnmd"},
                                   {KT_KTPMD_PATH, "ktpmd"},
                                   {KT_KTCTL_PATH, "ktctl"},
                                   {KT_SAMPLE_LOGS_PATH, "kestrix-sample-logs"}};
#ifdef KT_KESTRIX_PATH
  programs.push_back({KT_KESTRIX_PATH, "kestrix"});
  programs.push_back({KT_PELLARO_PATH, "pellaro"});
#endif
#ifdef KT_TELNETLAUNCHER_PATH
  programs.push_back({KT_TELNETLAUNCHER_PATH, "TelnetLauncher"});
#endif
  return programs;
}

std::vector<Program> DisplayPrograms() {
  std::vector<Program> programs;
  for (const Program& program : AllPrograms()) {
    const std::string name = program.name;
    if (name == "kestrix" || name == "pellaro" || name == "TelnetLauncher")
      programs.push_back(program);
  }
  return programs;
}

// `settings` are env(1)'s words before the program: "-u NAME" or "NAME=VALUE".
ProgramResult RunWithEnvironment(const std::vector<std::string>& settings,
                                 const std::string& program,
                                 const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"/usr/bin/env"};
  argv.insert(argv.end(), settings.begin(), settings.end());
  argv.push_back(program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return kt_testing::RunProgram(argv, {});
}

// No display, no daemon's locator directory, no profile: whatever a program touched would show in
// `dir`.
std::vector<std::string> BareEnvironment(const TempDirectory& dir) {
  return {"-u",
          "DISPLAY",
          "-u",
          "WAYLAND_DISPLAY",
          "-u",
          "QT_QPA_PLATFORM",
          "TEMP=" + dir.Path(),
          "HOME=" + dir.Path(),
          "KT_PROFILE_DIR=" + dir.Path(),
          "XDG_CONFIG_HOME=" + dir.Path(),
          "XDG_RUNTIME_DIR=" + dir.Path()};
}

bool IsEmptyDirectory(const std::string& path) {
  return std::filesystem::is_empty(path);
}

class FrontDoor : public ::testing::TestWithParam<Program> {};

TEST_P(FrontDoor, VersionAndHelpComeFirstOnStdout) {
  const Program& program = GetParam();
  TempDirectory dir;
  // Words after them change nothing: they are answered before anything else is read.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--version"}, {"--version", "-ONODE1"}}) {
    const ProgramResult version = RunWithEnvironment(BareEnvironment(dir), program.path, arguments);
    EXPECT_EQ(version.exitStatus, 0) << version.err;
    EXPECT_EQ(version.out, std::string(program.name) + " " + kt::kToolsetVersion + "\n");
    EXPECT_EQ(version.err, "");
  }
  const ProgramResult help = RunWithEnvironment(BareEnvironment(dir), program.path, {"--help"});
  EXPECT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_NE(help.out.find(std::string("Usage: ") + program.name), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(IsEmptyDirectory(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(Programs, FrontDoor, ::testing::ValuesIn(AllPrograms()),
                         [](const ::testing::TestParamInfo<Program>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

class WithoutDisplay : public ::testing::TestWithParam<Program> {};
// A build without the window-system programs has none to try.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WithoutDisplay);

TEST_P(WithoutDisplay, SaysSoInOneLineAndExitsOne) {
  const Program& program = GetParam();
  // A display number that no server holds.
  ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X4711"));
  const struct {
    std::vector<std::string> settings;
    std::string display;
  } cases[] = {
      {{"-u", "DISPLAY"}, ""},
      {{"DISPLAY=:4711"}, ":4711"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> settings = {"-u", "QT_QPA_PLATFORM", "-u", "WAYLAND_DISPLAY"};
    settings.insert(settings.end(), c.settings.begin(), c.settings.end());
    const ProgramResult run = RunWithEnvironment(settings, program.path, {"-ONODE1"});
    EXPECT_EQ(run.exitStatus, 1) << c.display;
    EXPECT_EQ(run.err, std::string(program.name) + ": cannot open display \"" + c.display +
                           "\": set DISPLAY or run under xvfb-run\n");
    EXPECT_EQ(run.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, WithoutDisplay, ::testing::ValuesIn(DisplayPrograms()),
                         [](const ::testing::TestParamInfo<Program>& info) {
                           return std::string(info.param.name);
                         });

#ifdef KT_KESTRIX_PATH

// A platform that needs no display, given explicitly, runs the program as before: it shows its
// window, and wm_CloseNow through a real ktpmd ends it with status 0.
TEST(GuiProgramsOnAnExplicitPlatform, RunWithoutDisplayAndEndOnCloseNow) {
  const struct {
    const char* path;
    const char* program;
    const char* screenshot;
    std::vector<std::string> settings;
    std::vector<std::string> arguments;
  } cases[] = {
      {KT_KESTRIX_PATH, "26", "kestrix-main.png", {"QT_QPA_PLATFORM=offscreen"}, {"-ONODE1"}},
      {KT_KESTRIX_PATH,
       "26",
       "kestrix-main.png",
       {"-u", "QT_QPA_PLATFORM"},
       {"-platform", "offscreen", "-ONODE1"}},
      {KT_PELLARO_PATH, "4", "pellaro-page0.png", {"QT_QPA_PLATFORM=offscreen"}, {}},
      {KT_PELLARO_PATH,
       "4",
       "pellaro-page0.png",
       {"-u", "QT_QPA_PLATFORM"},
       {"-platform", "offscreen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + testing::PrintToString(c.arguments));
    TempDirectory dir;
    kt_testing::DaemonProcess nmd(KT_KTNMD_PATH, dir.Path(), "ktnmd.dat");
    ASSERT_TRUE(nmd.Start({"--store", dir.File("nm.db"), "--install-dir", dir.File("install")}))
        << nmd.StderrText();
    kt_testing::DaemonProcess pmd(KT_KTPMD_PATH, dir.Path(), "ktpmd.dat");
    ASSERT_TRUE(pmd.Start({})) << pmd.StderrText();

    // env(1) takes its -u words before any NAME=VALUE.
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    argv.insert(argv.end(), c.settings.begin(), c.settings.end());
    for (const std::string& setting :
         {"TEMP=" + dir.Path(), "KT_PROFILE_DIR=" + dir.Path(), "KT_SCREENSHOT_DIR=" + dir.Path(),
          "KT_MESSAGE_BOX_LOG=" + dir.File("boxes.log")})
      argv.push_back(setting);
    argv.push_back(c.path);
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    kt_testing::ChildProcess program;
    ASSERT_TRUE(program.Start(argv, {}, dir.File("program.err")));
    // The picture is taken once the window shows; the program registered for events before.
    ASSERT_TRUE(kt_testing::WaitUntil(
        [&] { return std::filesystem::exists(dir.File(c.screenshot)); }, std::chrono::seconds(20)))
        << kt_testing::ReadTextFile(dir.File("program.err"));
    const ProgramResult closeNow = kt_testing::RunProgram(
        {KT_KTCTL_PATH, "pm", "send-event", c.program, "wm_CloseNow"}, {{"TEMP", dir.Path()}});
    EXPECT_EQ(closeNow.out, "1\n") << closeNow.err;
    EXPECT_EQ(program.Wait(std::chrono::seconds(10)), 0);
  }
}

// A platform that is not there is Qt's to explain, but ends with status 1, never an abort.
TEST(GuiProgramsOnAnExplicitPlatform, UnknownPlatformExitsOneWithQtsWords) {
  for (const char* path : {KT_KESTRIX_PATH, KT_PELLARO_PATH}) {
    const ProgramResult run =
        RunWithEnvironment({"-u", "DISPLAY", "QT_QPA_PLATFORM=no-such-platform"}, path, {});
    EXPECT_EQ(run.exitStatus, 1) << path;
    EXPECT_NE(run.err.find("no-such-platform"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("cannot open display"), std::string::npos) << run.err;
  }
}

#endif

}  // namespace
