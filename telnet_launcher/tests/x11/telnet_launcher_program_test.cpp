// The whole program under a private X server: a requester starts the launcher, sends the start
// request and reads the record it is told of; telnet is a stand-in window (or a command that
// fails) chosen through KT_TELNET_COMMAND; boxes are recorded through KT_MESSAGE_BOX_LOG.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/profile_file.h"
#include "platform/scripted_message_boxes.h"
#include "testing/child_reaper.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/xvfb_server.h"

// Xlib last: its macros None and Bool would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace launcher {
namespace {

using platform::LoggedBox;
using platform::ReadMessageBoxLog;

// If the program could not be started, status keeps -1, which WIFEXITED does not take for a normal
// exit on Linux.
struct ProgramRun {
  int status = -1;
  std::string output;
  std::string errors;
  std::map<std::string, std::vector<std::string>> values;  // key=value lines, in order

  std::string Value(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() || it->second.empty() ? "<none>" : it->second.front();
  }
};

// Blocks until the program ends and reads its output only then. Output goes to files rather than
// pipes, so a child that prints a lot cannot stall on a full pipe. The first word must be a path,
// because posix_spawn does not search PATH.
ProgramRun RunProgram(const std::vector<std::string>& words, const std::string& dir) {
  const std::string out = dir + "/stdout", err = dir + "/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which outlive the spawn call; the cast only
  // satisfies the char* signature.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ProgramRun run;
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &run.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  run.output = kt_testing::ReadTextFile(out);
  run.errors = kt_testing::ReadTextFile(err);
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    // Only the first '=' splits: "register=0 4D2 1C00003" is stored under "register" as "0 4D2
    // 1C00003". A repeated key adds another value, which lets a test count announcements; a line
    // without '=' is skipped.
    const auto eq = line.find('=');
    if (eq != std::string::npos) run.values[line.substr(0, eq)].push_back(line.substr(eq + 1));
  }
  return run;
}

// A file that does not exist gives an empty vector, so a telnet that never started shows up as a
// wrong size.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class TelnetLauncherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kt_testing::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    // Telnet outlives the launcher; it becomes our child, so that TearDown can wait for it.
    ASSERT_TRUE(kt_testing::AdoptOrphans());
    ASSERT_TRUE(m_server.Start()) << "no free display for Xvfb";
    // These variables stay set in the test process after the test; SetUp overwrites them for the
    // next one, with its own server and directory.
    setenv("DISPLAY", m_server.DisplayName().c_str(), 1);
    setenv("KT_PROFILE_DIR", m_dir.Path().c_str(), 1);
    setenv("KT_MESSAGE_BOX_LOG", m_boxLog.c_str(), 1);
  }

  void TearDown() override {
    // Only one test sets scripted answers, and SetUp does not touch them, so they would otherwise
    // leak into the tests that follow.
    unsetenv("KT_MESSAGE_BOX_ANSWERS");
    m_server.Stop();
    EXPECT_TRUE(kt_testing::ReapChildren(std::chrono::seconds(10)))
        << "a process of the run outlived its X server";
  }

  // The value stays in the environment until the next call, so each test of this fixture sets its
  // own command before calling Request.
  void UseTelnetCommand(const std::string& command) {
    setenv("KT_TELNET_COMMAND", command.c_str(), 1);
  }

  // The requester takes its options before the launcher's path and hands the rest on: {"--twice"}
  // and {"-Ahost1"} become requester --twice launcher -Ahost1.
  ProgramRun Request(const std::vector<std::string>& requesterOptions,
                     const std::vector<std::string>& launcherArguments) {
    std::vector<std::string> words = {KT_TELNET_REQUESTER};
    words.insert(words.end(), requesterOptions.begin(), requesterOptions.end());
    words.push_back(KT_TELNET_LAUNCHER);
    words.insert(words.end(), launcherArguments.begin(), launcherArguments.end());
    return RunProgram(words, m_dir.Path());
  }

  // Two exits are checked: status is the requester's own, while the "exit" line carries the
  // launcher's code. The launcher's record, a section named by its process id in hex, must also be
  // gone from the registration file.
  void ExpectEndedCleanly(const ProgramRun& run) {
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.errors;
    EXPECT_EQ(run.Value("exit"), "0") << run.output << run.errors;
    const std::vector<std::string> sections = platform::ProfileSections(m_registrationFile);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), run.Value("launcher_pid")), 0);
  }

  kt_testing::XvfbServer m_server;
  // Declared before the paths below, whose initialisers use it; members are initialised in
  // declaration order.
  kt_testing::TempDirectory m_dir;
  std::string m_boxLog = m_dir.File("boxes.log");
  std::string m_standInLog = m_dir.File("stand-in.log");
  std::string m_registrationFile = m_dir.File("KTREG.INI");
};

TEST_F(TelnetLauncherProgram, AnnouncesStandInWindowOnceAndRemovesRecord) {
  UseTelnetCommand(std::string(KT_STAND_IN_TELNET) + " " + m_standInLog);
  const ProgramRun run = Request({"--twice"}, {"-Ahost1", "-OPort12"});
  ExpectEndedCleanly(run);

  const std::vector<std::string> starts = Lines(m_standInLog);
  ASSERT_EQ(starts.size(), 1u) << "telnet must be started once";
  // The log line is "<window in hex> <address>", so "1C00003 host1" yields "1C00003".
  const std::string standInWindow = starts[0].substr(0, starts[0].find(' '));
  EXPECT_EQ(starts[0], standInWindow + " host1");

  // The count comes first because at() would throw if no announcement had arrived.
  EXPECT_EQ(run.values.count("register") ? run.values.at("register").size() : 0u, 1u) << run.output;
  EXPECT_EQ(run.Value("register"), "0 " + run.Value("launcher_pid") + " " + standInWindow);
  EXPECT_EQ(run.Value("name"), "Port12");
  EXPECT_EQ(run.Value("hwnd"), standInWindow);
  EXPECT_TRUE(ReadMessageBoxLog(m_boxLog).empty());
}

// The root as a window manager killed with SIGKILL leaves it: its check window and every client
// it listed are gone, while their properties stay on the root.
void LeaveDeadWindowManagerBehind(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.c_str());
  // A fatal assertion returns from its function, which must therefore be void; the caller checks
  // for the failure with ASSERT_NO_FATAL_FAILURE.
  ASSERT_NE(display, nullptr);
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  // Window ids are held as long because Xlib reads format 32 property data as an array of long,
  // even where long has 64 bits.
  const long checkWindow =
      static_cast<long>(XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0));
  const long client = static_cast<long>(XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0));
  // An EWMH window manager names the check window both on the root and on that window itself.
  for (Window on : {root, static_cast<Window>(checkWindow)})
    XChangeProperty(display, on, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&checkWindow), 1);
  XChangeProperty(display, root, stacking, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&client), 1);
  // Closing the connection destroys both windows; the root keeps the properties.
  XCloseDisplay(display);
}

TEST_F(TelnetLauncherProgram, DeadWindowManagersListDoesNotHideTheTelnetWindow) {
  ASSERT_NO_FATAL_FAILURE(LeaveDeadWindowManagerBehind(m_server.DisplayName()));
  UseTelnetCommand(std::string(KT_STAND_IN_TELNET) + " " + m_standInLog);
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun run = Request({}, {"-Ahost1", "-OPort12"});
  ExpectEndedCleanly(run);
  // The requester alone would allow the launcher 60 seconds to end, so this tighter bound is what
  // catches a launcher that succeeds only after a long wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
      << "the launcher waited for a window in the stale list";
  const std::vector<std::string> starts = Lines(m_standInLog);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(run.Value("hwnd"), starts[0].substr(0, starts[0].find(' ')));
  EXPECT_TRUE(ReadMessageBoxLog(m_boxLog).empty());
}

TEST_F(TelnetLauncherProgram, WithoutNameAnnouncesEmptyName) {
  UseTelnetCommand(std::string(KT_STAND_IN_TELNET) + " " + m_standInLog);
  const ProgramRun run = Request({}, {"-ahost2"});
  ExpectEndedCleanly(run);
  EXPECT_EQ(run.Value("name"), "");
  EXPECT_NE(run.Value("hwnd"), "<absent>");
}

TEST_F(TelnetLauncherProgram, TabInAddressStartsTelnetWithHostAndPort) {
  UseTelnetCommand(std::string(KT_STAND_IN_TELNET) + " " + m_standInLog);
  const ProgramRun run = Request({}, {"-Ahost1\t23", "-OPort12"});
  ExpectEndedCleanly(run);
  const std::vector<std::string> starts = Lines(m_standInLog);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], run.Value("hwnd") + " host1 23");
  EXPECT_TRUE(ReadMessageBoxLog(m_boxLog).empty());
}

TEST_F(TelnetLauncherProgram, CommandThatCannotStartShowsCommandLineAndErrno) {
  UseTelnetCommand("/nonexistent/telnet");
  const ProgramRun run = Request({}, {"-Ahost1", "-OPort12"});
  ExpectEndedCleanly(run);
  EXPECT_EQ(run.values.count("register"), 0u);
  // Error code 2 is ENOENT, as the path does not exist. The launcher still exits with 0 after
  // showing the box.
  const std::vector<LoggedBox> expected = {
      {"Error Starting Windows Telnet",
       "CmdLine = /nonexistent/telnet host1\nErrorCode = 0x00000002", "OK", "error", "OK"}};
  EXPECT_EQ(ReadMessageBoxLog(m_boxLog), expected);
}

// The launcher's boxes offer OK alone: a scripted Yes is a usage error that ends it with status 2
// at that box.
TEST_F(TelnetLauncherProgram, ScriptedAnswerThatTheBoxDoesNotOfferEndsItWithStatus2) {
  UseTelnetCommand("/nonexistent/telnet");
  setenv("KT_MESSAGE_BOX_ANSWERS", "yes", 1);
  const ProgramRun run = Request({}, {"-Ahost1", "-OPort12"});
  // The requester reports the launcher's status as a value and ends normally itself, so
  // ExpectEndedCleanly does not fit here.
  EXPECT_EQ(run.Value("exit"), "2") << run.output << run.errors;
  EXPECT_NE(run.errors.find("KT_MESSAGE_BOX_ANSWERS: answer 1 (YES) is not a button of box 1 "
                            "\"Error Starting Windows Telnet\" (buttons: OK)"),
            std::string::npos)
      << run.errors;
  EXPECT_TRUE(ReadMessageBoxLog(m_boxLog).empty());
}

// Comparing whole vectors checks the number and the order of the boxes as well as their contents.
const std::vector<LoggedBox> kWindowNotFoundBoxes = {
    {"GetWinTelnetInfo Failed", "Unable To Locate Application Window", "OK", "error", "OK"},
    {"Error Starting Windows Telnet", "Window Not Found", "OK", "error", "OK"}};

TEST_F(TelnetLauncherProgram, ProcessWithoutTelnetWindowShowsBothBoxesInOrder) {
  UseTelnetCommand(std::string(KT_STAND_IN_TELNET) + " " + m_standInLog + " --title=Console");
  const ProgramRun run = Request({}, {"-Ahost1", "-OPort12"});
  ExpectEndedCleanly(run);
  EXPECT_EQ(Lines(m_standInLog).size(), 1u);
  EXPECT_EQ(run.values.count("register"), 0u);
  EXPECT_EQ(ReadMessageBoxLog(m_boxLog), kWindowNotFoundBoxes);
}

TEST_F(TelnetLauncherProgram, ProcessThatEndsWithoutWindowEndsTheWait) {
  // The command "true" exits at once without opening a window, and the boxes must be the same as
  // for a process that lives on without one.
  UseTelnetCommand("true");
  const ProgramRun run = Request({}, {"-Ahost1"});
  ExpectEndedCleanly(run);
  EXPECT_EQ(ReadMessageBoxLog(m_boxLog), kWindowNotFoundBoxes);
}

TEST_F(TelnetLauncherProgram, WaitsHiddenUntilEndedFromOutside) {
  UseTelnetCommand(std::string(KT_STAND_IN_TELNET) + " " + m_standInLog);
  const ProgramRun run = Request({"--no-request"}, {"-Ahost1"});
  // The requester ends this launcher with SIGTERM, so no exit code is checked. The missing log
  // below shows that telnet is not started before a request arrives.
  EXPECT_EQ(run.Value("running"), "1") << run.output << run.errors;
  EXPECT_FALSE(std::filesystem::exists(m_standInLog));
}

TEST(TelnetLauncherWithoutDisplay, SaysSoAndExitsWithOne) {
  kt_testing::TempDirectory dir;
  // Earlier tests in the same process leave DISPLAY pointing at their own servers.
  unsetenv("DISPLAY");
  const ProgramRun run = RunProgram({KT_TELNET_LAUNCHER, "-Ahost1"}, dir.Path());
  // Here status is the launcher's own, and WEXITSTATUS has a meaning only after a normal exit.
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.errors,
            "TelnetLauncher: cannot open display \"\": set DISPLAY or run under xvfb-run\n");
}

}  // namespace
}  // namespace launcher
