/*
 * Writes through OutputFile and compares both the file on disk and the value returned by Close. A
 * file goes through Open, some Writes and one Close; Close gives the file's size, or nullopt if a
 * write failed or nothing was open.
 */
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace platform {
namespace {

struct ModeCase {
  OutputFile::Mode mode;
  std::string before;  // empty: no file yet
  std::string after;
};

TEST(OutputFileTest, AppendKeepsAndReplaceDropsWhatWasThere) {
  const std::string big(200 * 1024, 'x');  // more than one buffer's worth
  const ModeCase cases[] = {
      {OutputFile::Mode::kAppend, "", "ab" + big + "c"},
      {OutputFile::Mode::kAppend, "old\r\n", "old\r\nab" + big + "c"},
      {OutputFile::Mode::kReplace, "", "ab" + big + "c"},
      {OutputFile::Mode::kReplace, "old contents, longer than the new\r\n", "ab" + big + "c"},
  };
  // Small writes stand before and after the big one, so the comparison also fails if buffered
  // bytes reach the file out of order.
  for (const ModeCase& c : cases) {
    kt_testing::TempDirectory directory;
    const std::string path = directory.File("out.txt");
    if (!c.before.empty()) ASSERT_TRUE(kt_testing::WriteTextFile(path, c.before));
    OutputFile file;
    ASSERT_TRUE(file.Open(path, c.mode));
    EXPECT_TRUE(file.Write("a"));
    EXPECT_TRUE(file.Write("b"));
    EXPECT_TRUE(file.Write(big));
    EXPECT_TRUE(file.Write("c"));
    // Close counts the whole file, not just what was written now: appending to "old\r\n" gives 5 +
    // 2 + 204800 + 1 = 204808.
    EXPECT_EQ(file.Close(), c.after.size()) << static_cast<int>(c.mode) << " " << c.before.size();
    EXPECT_EQ(kt_testing::ReadTextFile(path), c.after);
  }
}

TEST(OutputFileTest, AFailedWriteIsReportedByClose) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  OutputFile file;
  ASSERT_TRUE(file.Open("/dev/full", OutputFile::Mode::kAppend));
  // The result is ignored because buffering decides when an error first shows; by the next Write
  // it must be known, and Close must still report it.
  file.Write(std::string(100 * 1024, 'x'));
  EXPECT_FALSE(file.Write("more"));
  EXPECT_EQ(file.Close(), std::nullopt);
}

TEST(OutputFileTest, APathThatCannotBeOpenedOrAClosedFileGivesNothing) {
  kt_testing::TempDirectory directory;
  OutputFile file;
  EXPECT_FALSE(file.Open(directory.File("missing/out.txt"), OutputFile::Mode::kReplace));
  EXPECT_FALSE(file.Write("x"));
  EXPECT_EQ(file.Close(), std::nullopt);
  ASSERT_TRUE(file.Open(directory.File("out.txt"), OutputFile::Mode::kReplace));
  // An empty file gives 0, which is a success and differs from the nullopt of a second Close.
  EXPECT_EQ(file.Close(), 0u);
  EXPECT_EQ(file.Close(), std::nullopt);
}

}  // namespace
}  // namespace platform
