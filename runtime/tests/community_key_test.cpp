/*
 * Checks how the community key is read from the profile and how a key scrambles text in place. The
 * fixture points KT_PROFILE_DIR at a temporary directory, so CommunityKey() finds the drelman.ini
 * that the test wrote there, or none at all.
 */
#include "runtime/community_key.h"
#include "testing/temp_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test writes its own "drelman.ini" into its own profile directory.
class CommunityKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = m_directory.Path();
    setenv("KT_PROFILE_DIR", m_dir.c_str(), 1);
  }
  void TearDown() override { unsetenv("KT_PROFILE_DIR"); }
  void WriteProfile(const std::string& contents) {
    std::ofstream(m_dir + "/drelman.ini") << contents;
  }

  kt_testing::TempDirectory m_directory;
  std::string m_dir;
};

TEST_F(CommunityKeyTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(CommunityKey(), kDefaultCommunityKey);
}

// Out-of-range numbers wrap: 300 - 256 = 44 and -1 + 256 = 255. Blanks around the number are
// accepted, while trailing letters or a number too long to hold give the default.
TEST_F(CommunityKeyTest, SettingIsTakenModulo256) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {
      {"0", 0},
      {"17", 17},
      {"255", 255},
      {"256", 0},
      {"300", 44},
      {"-1", 255},
      {"-256", 0},
      {" 90 ", 90},
      {"abc", kDefaultCommunityKey},
      {"12x", kDefaultCommunityKey},
      {"", kDefaultCommunityKey},
      {"99999999999999999999999", kDefaultCommunityKey},
  };
  for (const auto& c : cases) {
    // The file is rewritten for each case, so a key remembered from an earlier read would fail
    // here.
    WriteProfile(
        std::string("[TavrinDirs]\r\nx=1\r\n[KTUtilL]\r\nTavrinDir=/opt/t/\r\nCommunityKey=") +
        c.value + "\r\n");
    EXPECT_EQ(CommunityKey(), c.expected) << "CommunityKey=" << c.value;
  }
}

TEST(CommunityScrambleTest, ReplacesEachByteByItsNegationLessTheKey) {
  char text[] = "\x01\x02\x7f";
  ScrambleCommunityText(text, 64);
  // (256 - 64 - b) mod 256
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 191);
  EXPECT_EQ(static_cast<unsigned char>(text[1]), 190);
  EXPECT_EQ(static_cast<unsigned char>(text[2]), 65);
}

TEST(CommunityScrambleTest, TwiceRestoresTheText) {
  // With key 64, 'p' (112) becomes 80, and 256 - 64 - 80 gives 112 again. Keep bytes equal to 256
  // less a key out of the text, such as '8' (56) for key 200: they would turn into the terminating
  // NUL.
  for (int key : {0, 1, 64, 200, 255}) {
    char text[] = "public-Community_42";
    ScrambleCommunityText(text, key);
    EXPECT_STRNE(text, "public-Community_42") << "key " << key;
    ScrambleCommunityText(text, key);
    EXPECT_STREQ(text, "public-Community_42") << "key " << key;
  }
}

TEST(CommunityScrambleTest, EmptyTextStaysEmpty) {
  char text[] = "";
  ScrambleCommunityText(text, 64);
  EXPECT_STREQ(text, "");
}

}  // namespace
