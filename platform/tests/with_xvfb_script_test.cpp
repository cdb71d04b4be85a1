// scripts/with-xvfb: the command runs on a private X server with Qt pointed at it, its exit
// status comes back, and the server ends with it.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "testing/xvfb_server.h"

namespace {

struct ScriptRun {
  std::string output;
  int status = -1;
};

ScriptRun RunScript(const std::string& arguments) {
  ScriptRun run;
  const std::string command = std::string(KT_WITH_XVFB) + " " + arguments + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

TEST(WithXvfbScript, RunsTheCommandOnItsOwnDisplayAndEndsTheServer) {
  if (!kt_testing::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  // The command reports its display and the server's process, then fails with a status of its own.
  const ScriptRun run = RunScript(
      "sh -c 'echo \"$DISPLAY $QT_QPA_PLATFORM $KT_XVFB_PID\"; "
      "grep -q Xvfb /proc/$KT_XVFB_PID/cmdline && exit 7'");
  EXPECT_EQ(run.status, 7) << run.output;
  int display = -1;
  char platform[16] = {};
  long serverPid = 0;
  ASSERT_EQ(std::sscanf(run.output.c_str(), ":%d %15s %ld", &display, platform, &serverPid), 3)
      << run.output;
  EXPECT_GE(display, 90);
  EXPECT_STREQ(platform, "xcb");
  ASSERT_GT(serverPid, 0);
  EXPECT_NE(kill(static_cast<pid_t>(serverPid), 0), 0) << "the server outlived the command";
}

TEST(WithXvfbScript, UsageErrorsWithoutACommand) {
  EXPECT_EQ(RunScript("").status, 2);
  EXPECT_EQ(RunScript("--bogus true").status, 2);
}

}  // namespace
