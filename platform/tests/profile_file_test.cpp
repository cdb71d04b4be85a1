/*
 * Exercises the reading, writing, listing and deleting of sections in an INI file, mostly by
 * comparing the file's exact bytes afterwards. The fixture's Write and Contents go around the
 * library, so that a fault in its reader cannot hide one in its writer. Lookups ignore case, and a
 * write turns line ends into CRLF while keeping comments and other keys. Later tests cover writers
 * in several processes under ProfileFileLock, and paths that hold something other than an
 * acceptable profile file.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "testing/temp_directory.h"

namespace platform {
namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  // The directory "sub" is not created here, so a test that calls WriteProfileString first also
  // checks that the library creates it.
  void SetUp() override { m_path = m_directory.Path() + "/sub/settings.ini"; }

  // Binary mode keeps the bytes as they are, so the CRLF line ends can be compared.
  std::string Contents() const {
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
    std::ofstream(m_path, std::ios::binary) << contents;
  }

  kt_testing::TempDirectory m_directory;
  std::string m_path;
};

// Spaces around the equals sign and at the end of the value are dropped, and so are enclosing
// quotes. A key that is present but empty gives the empty string, not the default; the default is
// for a missing key, section or file.
TEST_F(ProfileFileTest, ReadsValuesAsTheyStandWithoutRegardToCase) {
  Write("[KTUtilL]\r\nTavrinDir = c:\\tavrin\\ \r\n[Other]\nKey=\"quoted value\"\nEmpty=\n");
  EXPECT_EQ(ReadProfileString(m_path, "ktutill", "TAVRINDIR", "x"), "c:\\tavrin\\");
  EXPECT_EQ(ReadProfileString(m_path, "Other", "Key", "x"), "quoted value");
  EXPECT_EQ(ReadProfileString(m_path, "Other", "Empty", "x"), "");
  EXPECT_EQ(ReadProfileString(m_path, "Other", "Missing", "fallback"), "fallback");
  EXPECT_EQ(ReadProfileString(m_path, "Nowhere", "Key", "fallback"), "fallback");
  EXPECT_EQ(ReadProfileString(m_directory.File("absent.ini"), "A", "B", "d"), "d");
  EXPECT_EQ(ReadProfileString(m_path, "KTUtilL", "TavrinDir", "x", 4), "c:\\t");
}

TEST_F(ProfileFileTest, WritesOneKeyInPlaceAndKeepsEverythingElse) {
  Write("; comment\n[A]\nOne=1\nTwo=2\n\n[B]\nThree=3\n");
  // The key line takes the caller's spelling, "two=22", while the section header keeps its own,
  // "[A]".
  ASSERT_TRUE(WriteProfileString(m_path, "a", "two", "22"));
  // A new key goes after the section's last key, ahead of the blank line that separates it from
  // [B].
  ASSERT_TRUE(WriteProfileString(m_path, "A", "Four", "4"));
  // A new section goes to the end of the file, set off by a blank line; in a new file, as in the
  // next test, no blank line comes first.
  ASSERT_TRUE(WriteProfileString(m_path, "C", "Five", "5"));
  EXPECT_EQ(Contents(),
            "; comment\r\n[A]\r\nOne=1\r\ntwo=22\r\nFour=4\r\n\r\n[B]\r\nThree=3\r\n\r\n[C]\r\n"
            "Five=5\r\n");
}

TEST_F(ProfileFileTest, CreatesTheFileAndItsDirectory) {
  ASSERT_TRUE(WriteProfileString(m_path, "S", "K", "V"));
  EXPECT_EQ(Contents(), "[S]\r\nK=V\r\n");
  EXPECT_EQ(ProfileSections(m_path), std::vector<std::string>{"S"});
}

TEST_F(ProfileFileTest, DeletesAWholeSection) {
  Write("[A]\nOne=1\n[B]\nTwo=2\nThree=3\n[C]\nFour=4\n");
  ASSERT_TRUE(DeleteProfileSection(m_path, "b"));
  EXPECT_EQ(Contents(), "[A]\r\nOne=1\r\n[C]\r\nFour=4\r\n");
  // Deleting a section that is not there counts as success, since the wanted state already holds.
  EXPECT_TRUE(DeleteProfileSection(m_path, "Missing"));
  EXPECT_EQ(ProfileSections(m_path), (std::vector<std::string>{"A", "C"}));
}

// The first write creates the file and the second changes an existing one; after both, the
// directory must hold nothing but the settings file.
TEST_F(ProfileFileTest, LeavesNoTemporaryFilesBehind) {
  ASSERT_TRUE(WriteProfileString(m_path, "S", "K", "V"));
  ASSERT_TRUE(WriteProfileString(m_path, "S", "K", "W"));
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(m_path).parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// Four processes add 25 sections each to one file. A write carries over what the file held before,
// so without the lock two writers could start from the same contents and the later one would drop
// the other's section.
TEST_F(ProfileFileTest, LockedReadModifyWriteLosesNoSectionAcrossProcesses) {
  constexpr int kWriters = 4;
  constexpr int kSectionsEach = 25;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0; i < kSectionsEach; ++i) {
        // The lock is taken and released anew in each round, which lets the processes interleave
        // instead of running one after another.
        ProfileFileLock lock(m_path);
        if (!lock.Locked()) _exit(3);
        // Names such as "2-7" are unique to writer and round, so the final count reaches 4 * 25 =
        // 100 only if no section was lost.
        const std::string section = std::to_string(writer) + "-" + std::to_string(i);
        if (!WriteProfileString(m_path, section, "Name", "n")) _exit(4);
      }
      // A child must leave by _exit, or it would return into the test runner and carry on as a
      // second copy of it.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(ProfileSections(m_path).size(), static_cast<std::size_t>(kWriters * kSectionsEach));
}

// A profile file that is not a regular file, or is larger than a profile file has reason to be,
// is never read (a FIFO without a writer would hang the reader, /dev/zero would exhaust its
// memory) nor replaced: reads give the default and say why, writes fail and leave it alone.
TEST_F(ProfileFileTest, RefusesWhatIsNotAProfileFileAndLeavesItAlone) {
  std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    FileRefusal refusal;
  } cases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       FileRefusal::kNotRegular},
      {"a link to /dev/zero",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       FileRefusal::kNotRegular},
      {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
       FileRefusal::kNotRegular},
      {"over 1 MiB",
       [](const std::string& path) {
         // The file starts with a valid entry, so a reader that merely stopped at the limit would
         // return "V" instead of the default. The 10 bytes of that entry put the size 10 over the
         // limit.
         std::ofstream(path, std::ios::binary) << "[S]\r\nK=V\r\n"
                                               << std::string(kProfileFileSizeLimit, ';');
       },
       FileRefusal::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(m_path);
    c.make(m_path);
    // symlink_status looks at the link itself, so a link replaced by a regular file shows up as a
    // changed type.
    const auto before = std::filesystem::symlink_status(m_path).type();
    FileOpenOutcome outcome;
    EXPECT_EQ(ReadProfileString(m_path, "S", "K", "default", 4096, &outcome), "default");
    EXPECT_EQ(outcome.refusal, c.refusal);
    // rfind with position 0 matches only at the start: the reason has to begin with the path.
    EXPECT_EQ(outcome.reason.rfind(m_path + ": ", 0), 0u) << outcome.reason;
    EXPECT_TRUE(ProfileSections(m_path).empty());
    EXPECT_FALSE(WriteProfileString(m_path, "S", "K", "new"));
    EXPECT_FALSE(DeleteProfileSection(m_path, "S"));
    EXPECT_EQ(std::filesystem::symlink_status(m_path).type(), before);
  }
  // A missing file is reported as a refusal as well, yet it is harmless: reading gives the default
  // and deleting succeeds.
  std::filesystem::remove_all(m_path);
  FileOpenOutcome outcome;
  EXPECT_EQ(ReadProfileString(m_path, "S", "K", "default", 4096, &outcome), "default");
  EXPECT_EQ(outcome.refusal, FileRefusal::kMissing);
  EXPECT_TRUE(DeleteProfileSection(m_path, "S"));
}

}  // namespace
}  // namespace platform
