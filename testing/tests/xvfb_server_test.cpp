// The tests' private X server ends with the test, also when the test dies without ending it.

#include "testing/xvfb_server.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "testing/child_reaper.h"

namespace kt_testing {
namespace {

constexpr auto kEndLimit = std::chrono::seconds(10);

TEST(XvfbServer, StopEndsAndReapsTheServer) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.Start());
  const pid_t pid = server.Pid();
  server.Stop();
  EXPECT_EQ(server.Pid(), -1);
  // No longer a child of ours, not even a zombie. (Its display number may already serve another
  // test.)
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// A display whose socket file is gone still has its server (on the abstract socket): the second
// server started there fails, and the fixture goes on to the next display.
TEST(XvfbServer, DisplayTakenUnnoticedIsSkippedForTheNext) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer first;
  ASSERT_TRUE(first.Start());
  const std::string number = first.DisplayName().substr(1);
  ASSERT_EQ(std::remove(("/tmp/.X11-unix/X" + number).c_str()), 0);
  std::remove(("/tmp/.X" + number + "-lock").c_str());
  XvfbServer second;
  ASSERT_TRUE(second.Start());
  EXPECT_NE(second.DisplayName(), first.DisplayName());
  EXPECT_EQ(kill(first.Pid(), 0), 0) << "the first server must keep running";
}

TEST(XvfbServer, EndsWhenTheProcessThatStartedItDies) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(AdoptOrphans());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t starter = fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) {
    close(fds[0]);
    XvfbServer server;
    const pid_t pid = server.Start() ? server.Pid() : -1;
    // Dies as a crashed or killed test does: the server's destructor never runs.
    _exit(write(fds[1], &pid, sizeof pid) == sizeof pid ? 0 : 1);
  }
  close(fds[1]);
  pid_t xvfb = -1;
  ASSERT_EQ(read(fds[0], &xvfb, sizeof xvfb), static_cast<ssize_t>(sizeof xvfb));
  close(fds[0]);
  ASSERT_EQ(waitpid(starter, nullptr, 0), starter);
  ASSERT_GT(xvfb, 0);
  // The orphaned server is ours now; it must end without being told.
  EXPECT_TRUE(ReapChildren(std::chrono::duration_cast<std::chrono::milliseconds>(kEndLimit)))
      << "Xvfb " << xvfb << " outlived the process that started it";
}

}  // namespace
}  // namespace kt_testing
