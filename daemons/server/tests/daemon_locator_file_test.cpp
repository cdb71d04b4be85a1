#include "daemons/server/daemon_locator_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace daemons {
namespace {

// TEMP is this process's own; each test sets it, and the tests of this program run one by one.
class LocatorFileTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TEMP", m_dir.Path().c_str(), 1); }
  void TearDown() override { unsetenv("TEMP"); }
  kt_testing::TempDirectory m_dir;
};

TEST_F(LocatorFileTest, PathAddsTheSeparatorOnlyWhenMissing) {
  EXPECT_EQ(LocatorFilePath("ktnmd.dat"), m_dir.Path() + "/ktnmd.dat");
  setenv("TEMP", (m_dir.Path() + "/").c_str(), 1);
  EXPECT_EQ(LocatorFilePath("ktnmd.dat"), m_dir.Path() + "/ktnmd.dat");
  unsetenv("TEMP");
  // With TEMP unset, XDG_RUNTIME_DIR is the next choice. With both unset the path falls back to a
  // directory per user, so uid 1000 gets /tmp/quillon-1000/ktpmd.dat.
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  EXPECT_EQ(LocatorFilePath("ktpmd.dat"), "/run/user/7/ktpmd.dat");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(LocatorFilePath("ktpmd.dat"),
            "/tmp/quillon-" + std::to_string(getuid()) + "/ktpmd.dat");
}

TEST_F(LocatorFileTest, PublishedFileHoldsThePortAndLeavesNoTemporaryBehind) {
  const std::string path = LocatorFilePath("ktnmd.dat");
  {
    PublishedLocatorFile locator;
    std::string error;
    ASSERT_TRUE(locator.Publish(path, 5001, &error)) << error;
    EXPECT_EQ(kt_testing::ReadTextFile(path), "5001\n");
    ASSERT_TRUE(locator.Publish(path, 65535, &error)) << error;
    EXPECT_EQ(kt_testing::ReadTextFile(path), "65535\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
      ++entries;
    EXPECT_EQ(entries, 1);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LocatorFileTest, FileReplacedByAnotherDaemonIsLeftAlone) {
  const std::string path = LocatorFilePath("ktnmd.dat");
  PublishedLocatorFile locator;
  ASSERT_TRUE(locator.Publish(path, 4000, nullptr));
  ASSERT_TRUE(WriteLocatorFile(path, 4001, nullptr));
  locator.Withdraw();
  EXPECT_EQ(kt_testing::ReadTextFile(path), "4001\n");
}

TEST_F(LocatorFileTest, UnwritableDirectoryIsAClearError) {
  std::string error;
  EXPECT_FALSE(WriteLocatorFile(m_dir.File("missing/ktnmd.dat"), 1, &error));
  EXPECT_NE(error.find("missing/ktnmd.dat"), std::string::npos) << error;
}

TEST_F(LocatorFileTest, FirstNumberReadsOnlyARegularFileThatStartsWithOne) {
  struct Case {
    const char* contents;
    std::optional<unsigned long> number;
  };
  const Case cases[] = {
      {"5001\n", 5001},   {"  42 and more", 42},         {"\n65535", 65535},
      {"", std::nullopt}, {"port 5001\n", std::nullopt},
  };
  const std::string path = m_dir.File("ktnmd.dat");
  for (const Case& c : cases) {
    ASSERT_TRUE(kt_testing::WriteTextFile(path, c.contents));
    EXPECT_EQ(FirstNumberOf(path), c.number) << c.contents;
  }
  EXPECT_EQ(FirstNumberOf(m_dir.File("missing.dat")), std::nullopt);
  // A FIFO with no writer would hold a plain open for good.
  const std::string fifo = m_dir.File("ktpmd.dat");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(FirstNumberOf(fifo), std::nullopt);
}

}  // namespace
}  // namespace daemons
