#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <filesystem>
#include <fstream>

#include "testing/temp_directory.h"
#include "testing/wait_until.h"

namespace platform {
namespace {

struct SplitCase {
  const char* commandLine;
  std::vector<std::string> words;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsByTheOriginalRules) {
  EXPECT_EQ(SplitCommandLine(GetParam().commandLine), GetParam().words)
      << "command line: " << GetParam().commandLine;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   ", {}},
                      SplitCase{"xdg-open /a/b.htm", {"xdg-open", "/a/b.htm"}},
                      SplitCase{"  a \t b  ", {"a", "b"}},
                      SplitCase{"a \"b c\" d", {"a", "b c", "d"}}, SplitCase{"\"\"", {""}},
                      SplitCase{"x\"y z\"w", {"xy zw"}}, SplitCase{"a\\\\b", {"a\\\\b"}},
                      SplitCase{"a\\\"b", {"a\"b"}}, SplitCase{"a\\\\\"b c\"", {"a\\b c"}},
                      SplitCase{"$HOME *.txt `id`", {"$HOME", "*.txt", "`id`"}}));

using namespace std::chrono_literals;

// Gone from the process table within the limit: ended and reaped (a zombie still answers kill 0).
// A started program is reaped by the platform, so its exit status is nobody's to wait for.
bool GoneWithin(pid_t pid, std::chrono::milliseconds limit) {
  return kt_testing::WaitUntil([&] { return kill(pid, 0) != 0; }, limit);
}

TEST(StartProcessTest, StartsWithoutAShell) {
  const kt_testing::TempDirectory temporary;
  const std::string& directory = temporary.Path();
  const std::string marker = directory + "/a b;touch x";
  const auto started = StartProcess("touch \"" + marker + "\"");
  ASSERT_GE(started.result, 32);
  ASSERT_TRUE(GoneWithin(started.pid, 5s));
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(std::filesystem::exists(directory + "/x"));
}

TEST(StartProcessTest, GivesTheOriginalErrorResults) {
  const kt_testing::TempDirectory temporary;
  const std::string& directory = temporary.Path();
  const std::string notExecutable = directory + "/plain";
  std::ofstream(notExecutable) << "data";
  chmod(notExecutable.c_str(), 0644);

  EXPECT_EQ(StartProcess("no-such-program-anywhere --x").result, kStartFileNotFound);
  EXPECT_EQ(StartProcess("").result, kStartFileNotFound);
  EXPECT_EQ(StartProcess(notExecutable + "/below").result, kStartPathNotFound);
  if (geteuid() != 0) {
    EXPECT_EQ(StartProcess(notExecutable).result, kStartAccessDenied);
  }
}

// Nobody waits for a started program, yet it leaves no zombie once it has ended.
TEST(StartProcessTest, AnEndedProgramIsReapedWithoutBeingWaitedFor) {
  const auto started = StartProcess("true");
  ASSERT_GE(started.result, 32);
  EXPECT_TRUE(GoneWithin(started.pid, 2s)) << "the ended program stays a zombie";
}

// The reaping takes only the programs that StartProcess started: another child (as the GUI
// toolkit starts its own) keeps its exit status for its owner.
TEST(StartProcessTest, OtherChildrenKeepTheirExitStatusForTheirOwner) {
  const pid_t other = fork();
  if (other == 0) _exit(7);
  ASSERT_GT(other, 0);
  const auto started = StartProcess("true");
  ASSERT_GE(started.result, 32);
  EXPECT_TRUE(GoneWithin(started.pid, 2s));
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(StartProcessTest, ARunningChildHasNotEndedAndAnEndedOneHas) {
  const auto started = StartProcess("sleep 30");
  ASSERT_GE(started.result, 32);
  EXPECT_FALSE(ChildHasEnded(started.pid));
  ASSERT_EQ(kill(started.pid, SIGKILL), 0);
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return ChildHasEnded(started.pid); }));
  EXPECT_EQ(OwnProcessId(), getpid());
}

TEST(StartProcessTest, ADescriptorKeptFromStartedProgramsIsCloseOnExec) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);  // without O_CLOEXEC, as a library may open one
  EXPECT_EQ(fcntl(ends[0], F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_TRUE(KeepFromStartedPrograms(ends[0]));
  EXPECT_NE(fcntl(ends[0], F_GETFD) & FD_CLOEXEC, 0);
  close(ends[0]);
  close(ends[1]);
  EXPECT_FALSE(KeepFromStartedPrograms(ends[0]));
}

}  // namespace
}  // namespace platform
