/*
 * Checks the splitting of command lines against a table, then starts real programs to see that
 * arguments arrive whole and that failed starts give their result codes.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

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

// With the C++ escapes undone: a\\b keeps both backslashes because no quote follows them; a\"b has
// one before a quote and gives a"b; a\\"b c" has two, which give one backslash and an opening
// quote, hence the single word a\b c. A pair of quotes with nothing between them still makes a
// word, an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   ", {}},
                      SplitCase{"xdg-open /a/b.htm", {"xdg-open", "/a/b.htm"}},
                      SplitCase{"  a \t b  ", {"a", "b"}},
                      SplitCase{"a \"b c\" d", {"a", "b c", "d"}}, SplitCase{"\"\"", {""}},
                      SplitCase{"x\"y z\"w", {"xy zw"}}, SplitCase{"a\\\\b", {"a\\\\b"}},
                      SplitCase{"a\\\"b", {"a\"b"}}, SplitCase{"a\\\\\"b c\"", {"a\\b c"}},
                      SplitCase{"$HOME *.txt `id`", {"$HOME", "*.txt", "`id`"}}));

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StartProcessTest, StartsWithoutAShell) {
  char pattern[] = "/tmp/process_test.XXXXXX";
  const std::string directory = mkdtemp(pattern);
  // The quotes added below must keep this name, blank and semicolon included, a single argument of
  // touch.
  const std::string marker = directory + "/a b;touch x";
  const auto started = StartProcess("touch \"" + marker + "\"");
  // A failed start leaves pid at -1, which waitpid takes to mean any child, so the case has to
  // stop here.
  ASSERT_GE(started.result, 32);
  EXPECT_EQ(WaitFor(started.pid), 0);
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(std::filesystem::exists(directory + "/x"));
  std::filesystem::remove_all(directory);
}

TEST(StartProcessTest, GivesTheOriginalErrorResults) {
  char pattern[] = "/tmp/process_test.XXXXXX";
  const std::string directory = mkdtemp(pattern);
  const std::string notExecutable = directory + "/plain";
  std::ofstream(notExecutable) << "data";
  chmod(notExecutable.c_str(), 0644);

  EXPECT_EQ(StartProcess("no-such-program-anywhere --x").result, kStartFileNotFound);
  EXPECT_EQ(StartProcess("").result, kStartFileNotFound);
  // The path runs through a regular file, which gives ENOTDIR rather than ENOENT.
  EXPECT_EQ(StartProcess(notExecutable + "/below").result, kStartPathNotFound);
  if (geteuid() != 0) {
    EXPECT_EQ(StartProcess(notExecutable).result, kStartAccessDenied);
  }
  std::filesystem::remove_all(directory);
}

TEST(StartProcessTest, ReapsEndedChildren) {
  const auto started = StartProcess("true");
  ASSERT_GE(started.result, 32);
  for (int i = 0; i < 200; ++i) {
    ReapChildren();
    // Signal 0 only asks whether the process exists. A zombie still does, so a failure here means
    // more than that the program has ended.
    if (kill(started.pid, 0) != 0) break;  // gone: reaped
    usleep(10000);
  }
  EXPECT_NE(kill(started.pid, 0), 0);
}

}  // namespace
}  // namespace platform
