#include "telnet_launcher/registration_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/profile_file.h"
#include "testing/temp_directory.h"

namespace launcher {
namespace {

class RegistrationRecord : public ::testing::Test {
 protected:
  kt_testing::TempDirectory m_dir;
  std::string m_path = m_dir.File(kRegistrationFileName);
};

TEST_F(RegistrationRecord, SectionAndHandleAreUpperCaseHexWithoutLeadingZeros) {
  EXPECT_EQ(RegistrationSection(0x1A2B), "1A2B");
  EXPECT_EQ(RegistrationSection(7), "7");
  EXPECT_EQ(WindowHandleText(0x3a00007), "3A00007");
}

TEST_F(RegistrationRecord, FileLivesInProfileDirectory) {
  setenv("KT_PROFILE_DIR", m_dir.Path().c_str(), 1);
  EXPECT_EQ(RegistrationFilePath(), m_path);
  unsetenv("KT_PROFILE_DIR");
}

TEST_F(RegistrationRecord, WritesNameThenHandleAndDeletesOnlyItsSection) {
  // Another section is there first, so that the deletion below can be seen to spare it.
  ASSERT_TRUE(platform::WriteProfileString(m_path, "OTHER", "Name", "kept"));
  ASSERT_TRUE(WriteRegistration(m_path, 0xBEEF, "Port12", 0x1C00003));
  EXPECT_EQ(platform::ReadProfileString(m_path, "BEEF", "Name", "?"), "Port12");
  EXPECT_EQ(platform::ReadProfileString(m_path, "BEEF", "hWnd", "?"), "1C00003");

  std::ifstream file(m_path);
  std::stringstream raw;
  raw << file.rdbuf();
  // The raw bytes show the order of the keys and the CRLF line ends, which reading by key would
  // hide.
  EXPECT_NE(raw.str().find("[BEEF]\r\nName=Port12\r\nhWnd=1C00003\r\n"), std::string::npos)
      << raw.str();

  ASSERT_TRUE(DeleteRegistration(m_path, 0xBEEF));
  EXPECT_EQ(platform::ProfileSections(m_path), std::vector<std::string>{"OTHER"});
  EXPECT_EQ(platform::ReadProfileString(m_path, "OTHER", "Name", "?"), "kept");
}

TEST_F(RegistrationRecord, EmptyNameIsWrittenAsEmptyValue) {
  ASSERT_TRUE(WriteRegistration(m_path, 0x10, "", 0x20));
  EXPECT_EQ(platform::ReadProfileString(m_path, "10", "Name", "absent"), "");
}

TEST_F(RegistrationRecord, ConcurrentLaunchersKeepEachOthersSections) {
  constexpr int kLaunchers = 8;
  constexpr int kRounds = 10;
  std::vector<pid_t> children;
  for (int i = 0; i < kLaunchers; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool ok = true;
      for (int round = 0; round < kRounds; ++round) {
        // The call stands left of ok, so a failure is remembered without skipping the later
        // rounds.
        ok = WriteRegistration(m_path, 0x1000 + i, "Port" + std::to_string(i), 0x500 + i) && ok;
        // The last round keeps its section, so 8 children must leave 8 sections; an update lost
        // between processes would leave fewer.
        if (round + 1 < kRounds) ok = DeleteRegistration(m_path, 0x1000 + i) && ok;
      }
      // _exit keeps the child from returning into the test framework and running the parent's
      // remaining tests and cleanup a second time.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(platform::ProfileSections(m_path).size(), static_cast<std::size_t>(kLaunchers));
  for (int i = 0; i < kLaunchers; ++i) {
    EXPECT_EQ(platform::ReadProfileString(m_path, RegistrationSection(0x1000 + i), "hWnd", "?"),
              WindowHandleText(0x500 + i));
  }
}

}  // namespace
}  // namespace launcher
