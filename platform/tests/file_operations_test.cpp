/*
 * Runs the file helpers on a real temporary directory and confirms their return values against the
 * file system itself, by mode bits, contents and existence.
 */
#include "platform/file_operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace platform {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  // lstat reports on a link itself, not on what it points to.
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

TEST(FileOperationsTest, OwnerOnlyFileIsMadeOnceAndKeepsWhatItHolds) {
  kt_testing::TempDirectory directory;
  const std::string path = directory.File("ktnmd.db");
  ASSERT_TRUE(CreateOwnerOnlyFile(path));
  EXPECT_EQ(ModeOf(path) & 0777, 0600u);
  ASSERT_TRUE(kt_testing::WriteTextFile(path, "kept"));
  // A mode other than 0600 shows whether the second call resets the permissions of a file that
  // already exists.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_TRUE(CreateOwnerOnlyFile(path));
  EXPECT_EQ(kt_testing::ReadTextFile(path), "kept");
  EXPECT_EQ(ModeOf(path) & 0777, 0640u);
}

TEST(FileOperationsTest, OwnerOnlyFileNeverFollowsALink) {
  kt_testing::TempDirectory directory;
  const std::string target = directory.File("elsewhere");
  const std::string link = directory.File("ktnmd.db");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_FALSE(CreateOwnerOnlyFile(link));
  // The link dangles, so a creation that followed it would have brought the target into being.
  EXPECT_NE(::access(target.c_str(), F_OK), 0);
}

TEST(FileOperationsTest, RemoveFileRemovesOnlyWhatIsThere) {
  kt_testing::TempDirectory directory;
  const std::string path = directory.File("ktpmd.dat");
  ASSERT_TRUE(kt_testing::WriteTextFile(path, "5000\n"));
  EXPECT_TRUE(RemoveFile(path));
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
  EXPECT_FALSE(RemoveFile(path));
  // The directory exists, yet it is refused because it is not a file.
  EXPECT_FALSE(RemoveFile(directory.Path()));
}

TEST(FileOperationsTest, MakeDirectoriesMakesEveryMissingParent) {
  kt_testing::TempDirectory directory;
  const std::string nested = directory.File("a/b/c");
  EXPECT_TRUE(MakeDirectories(nested));
  EXPECT_TRUE(S_ISDIR(ModeOf(nested)));
  EXPECT_TRUE(MakeDirectories(nested + "/"));  // already there, trailing "/" or not
  ASSERT_TRUE(kt_testing::WriteTextFile(directory.File("file"), ""));
  EXPECT_FALSE(MakeDirectories(directory.File("file")));
  // A regular file in the middle of the path cannot hold a directory, so the call has to fail.
  EXPECT_FALSE(MakeDirectories(directory.File("file/below")));
  EXPECT_FALSE(MakeDirectories(""));
}

}  // namespace
}  // namespace platform
