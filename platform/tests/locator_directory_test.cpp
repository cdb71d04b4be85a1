/*
 * Builds directories, files, links and a FIFO with exact permission bits in a temporary directory,
 * then checks what the locator functions accept and the exact text of their refusals.
 * CheckLocatorDirectory judges a directory as it stands, MakeLocatorDirectory creates one or
 * judges the one already there, and OpenLocatorFile judges a file together with the directory that
 * holds it. The reason strings are compared in full, so a change of wording in the library breaks
 * these tests. The two tests on ownership need root and are skipped otherwise.
 */
#include "platform/locator_directory.h"
#include "testing/temp_directory.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Another user's id, for the checks of ownership; only root can hand a file to it.
constexpr uid_t kOtherUser = 65534;

class LocatorDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = m_directory.Path(); }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  // The mode given to mkdir is cut down by the process umask, so chmod sets the exact bits
  // afterwards; under umask 022 a plain mkdir with 0777 would give 0755. A failed ASSERT here
  // leaves only this helper, and the calling test goes on.
  void MakeDirectory(const std::string& name, mode_t mode) const {
    ASSERT_EQ(::mkdir(Path(name).c_str(), 0700), 0);
    ASSERT_EQ(::chmod(Path(name).c_str(), mode), 0);
  }
  // The unnamed stream is closed at the end of its statement, so the text is written out before
  // chmod runs. That order lets a file end up with mode 0400 and still have content.
  void WriteFile(const std::string& path, mode_t mode) const {
    std::ofstream(path) << "5001\n";
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }

  kt_testing::TempDirectory m_directory;
  std::string m_dir;
};

TEST_F(LocatorDirectoryTest, OnlyTheUsersOwnPrivateDirectoryIsTrusted) {
  MakeDirectory("private", 0700);
  MakeDirectory("sticky", 01777);
  MakeDirectory("readable", 0750);
  // A single execute bit for others is enough to be refused, though it lets them neither list nor
  // write.
  MakeDirectory("others", 0701);
  // The link leads to a directory that passes by itself, so its refusal can come only from its
  // being a link. The case with a trailing slash is the harder one: the system then resolves the
  // link even for lstat, which would show the private directory behind it.
  ASSERT_EQ(::symlink(Path("private").c_str(), Path("link").c_str()), 0);
  WriteFile(Path("file"), 0600);
  struct Case {
    std::string directory;
    std::string reason;  // empty: trusted
  } cases[] = {
      {Path("private"), ""},
      {Path("private") + "/", ""},
      {Path("sticky"), "is open to other users (mode 1777)"},
      {Path("readable"), "is open to other users (mode 0750)"},
      {Path("others"), "is open to other users (mode 0701)"},
      {Path("link"), "is a symbolic link"},
      {Path("link") + "/", "is a symbolic link"},
      {Path("file"), "is not a directory"},
      {Path("missing"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(CheckLocatorDirectory(c.directory, reason), c.reason.empty()) << c.directory;
    // The reason must be empty after a success and hold the full text after a refusal.
    EXPECT_EQ(reason, c.reason) << c.directory;
  }
}

TEST_F(LocatorDirectoryTest, AnotherUsersDirectoryIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a directory away";
  MakeDirectory("theirs", 0700);
  // The mode stays 0700, which leaves the owner as the one ground for refusal.
  ASSERT_EQ(::chown(Path("theirs").c_str(), kOtherUser, kOtherUser), 0);
  std::string reason;
  EXPECT_FALSE(CheckLocatorDirectory(Path("theirs"), reason));
  EXPECT_EQ(reason, "is owned by user " + std::to_string(kOtherUser));
}

TEST_F(LocatorDirectoryTest, MadeDirectoryIsPrivateWhateverTheUmaskAndAnOpenOneIsNotMended) {
  // With a umask of 0 the system removes no bits, so the 0700 found below has to come from the
  // function itself. The umask belongs to the whole process; the call in between is checked with
  // EXPECT, not ASSERT, so the old value is restored even when the check fails.
  const mode_t saved = ::umask(0);
  std::string reason;
  EXPECT_TRUE(MakeLocatorDirectory(Path("quillon-7") + "/", reason)) << reason;
  ::umask(saved);
  struct stat status {};
  ASSERT_EQ(::stat(Path("quillon-7").c_str(), &status), 0);
  // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_TRUE(MakeLocatorDirectory(Path("quillon-7"), reason)) << "an existing one is kept";

  // An existing directory with open permissions is turned down, not tightened to 0700: somebody
  // else may already have put files in it.
  MakeDirectory("planted", 0777);
  EXPECT_FALSE(MakeLocatorDirectory(Path("planted"), reason));
  EXPECT_EQ(reason, "is open to other users (mode 0777)");
  ASSERT_EQ(::symlink(Path("quillon-7").c_str(), Path("planted-link").c_str()), 0);
  EXPECT_FALSE(MakeLocatorDirectory(Path("planted-link"), reason));
  EXPECT_EQ(reason, "is a symbolic link");
  // The parent is missing too, and it is not created along the way.
  EXPECT_FALSE(MakeLocatorDirectory(Path("no/such"), reason));
}

// A file is held to a looser rule than its directory: others may read it (0644 passes) but not
// write it, while the directory may give them no access at all (0755 is refused).
TEST_F(LocatorDirectoryTest, OnlyTheUsersOwnUnwritableFileOpens) {
  MakeDirectory("private", 0700);
  MakeDirectory("open", 0755);
  const std::string dir = Path("private") + "/";
  WriteFile(dir + "good.dat", 0644);
  WriteFile(dir + "readonly.dat", 0400);
  // This mode and the next each set one write bit beyond 0644, 0020 for the group and 0002 for
  // others, so each bit is tested by itself.
  WriteFile(dir + "group.dat", 0664);
  WriteFile(dir + "world.dat", 0646);
  WriteFile(Path("open") + "/good.dat", 0644);
  ASSERT_EQ(::symlink((dir + "good.dat").c_str(), (dir + "link.dat").c_str()), 0);
  // No process has the FIFO open for writing, so an ordinary blocking open for reading would hang
  // the test here instead of failing it.
  ASSERT_EQ(::mkfifo((dir + "fifo.dat").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir + "dir.dat").c_str(), 0700), 0);
  // There are three outcomes: opened, refused with a reason, and missing, which gives no
  // descriptor and an empty reason. A caller can thus tell an absent file from a refused one.
  struct Case {
    std::string path;
    bool opens;
    std::string reason;
  } cases[] = {
      {dir + "good.dat", true, ""},
      {dir + "readonly.dat", true, ""},
      {dir + "missing.dat", false, ""},
      {dir + "group.dat", false, "is writable by other users (mode 0664)"},
      {dir + "world.dat", false, "is writable by other users (mode 0646)"},
      {dir + "link.dat", false, "is a symbolic link"},
      {dir + "fifo.dat", false, "is not a regular file"},
      {dir + "dir.dat", false, "is not a regular file"},
      {Path("open") + "/good.dat", false,
       "its directory " + Path("open") + " is open to other users (mode 0755)"},
  };
  for (const Case& c : cases) {
    // The old text shows that the reason is reset on each call, also when the file opens or is
    // missing.
    std::string reason = "left over";
    const int file = OpenLocatorFile(c.path, reason);
    EXPECT_EQ(file >= 0, c.opens) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    // The descriptor belongs to the caller, which has to close it.
    if (file >= 0) ::close(file);
  }
}

TEST_F(LocatorDirectoryTest, AnotherUsersFileIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  MakeDirectory("private", 0700);
  const std::string path = Path("private") + "/ktnmd.dat";
  WriteFile(path, 0644);
  ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0);
  std::string reason;
  EXPECT_LT(OpenLocatorFile(path, reason), 0);
  EXPECT_EQ(reason, "is owned by user " + std::to_string(kOtherUser));
}

}  // namespace
}  // namespace platform
