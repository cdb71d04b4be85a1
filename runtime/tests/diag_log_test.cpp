/*
 * Checks the diagnostic log mainly by reading back the files it writes: their path, line layout,
 * length limit and rollover to an ".old" file. A test prepares the profile, calls LogInit to
 * choose file name, tag, size limit and whether to start empty, and then calls LogMessage. Level
 * and log settings belong to the process and outlast a test, so the fixtures put them back. The
 * last tests pass in a fixed clock and a recording file access to see the exact text and order of
 * operations.
 */
#include "runtime/diag_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace {

namespace fs = std::filesystem;

// A temporary profile directory whose "drelman.ini" names a temporary installation directory with
// its "logs" folder, DISPLAY unset and the level back at 0.
class DiagLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = m_directory.Path();
    fs::create_directories(m_dir / "inst" / "logs");
    ::setenv("KT_PROFILE_DIR", m_dir.c_str(), 1);
    ::unsetenv("DISPLAY");
    // The closing slash is needed, because the log adds "logs/" to this value without a separator.
    WriteProfile((m_dir / "inst").string() + "/");
    LogSetLevel(0);
  }
  void TearDown() override { LogSetLevel(0); }
  // Replaces the whole profile. Call it before LogInit, so that the log opens in the new
  // directory.
  void WriteProfile(const std::string& tavrinDir) {
    std::ofstream(m_dir / "drelman.ini", std::ios::binary)
        << "[KTUtilL]\r\nTavrinDir=" << tavrinDir << "\r\n";
  }
  fs::path LogFile(const char* name = "cp.log") const { return m_dir / "inst" / "logs" / name; }

  kt_testing::TempDirectory m_directory;
  fs::path m_dir;
};

// A message is written when its level is not above the current one: at level 0, message 1 is
// dropped; at level 2, message 2 is written and 3 is dropped.
TEST_F(DiagLogTest, LevelIsTestedAgainstCurrentLevel) {
  LogInit("cp.log", nullptr, 500000, 1);
  LogMessage(1, "hidden %d", 1);
  EXPECT_EQ(kt_testing::ReadTextFile(LogFile()), "");
  LogMessage(0, "shown %d", 0);
  LogSetLevel(2);
  LogMessage(2, "trace");
  LogMessage(3, "too deep");
  EXPECT_THAT(kt_testing::ReadTextFile(LogFile()),
              ::testing::MatchesRegex("[0-9:]{8} \\| shown 0\r\n[0-9:]{8} \\| trace\r\n"));
}

TEST_F(DiagLogTest, PathIsInstallDirLogsAndFileName) {
  LogInit("cp.log", nullptr, 500000, 0);
  EXPECT_EQ(std::string(LogPath()), LogFile().string());
  // LogInit itself creates the file, before any message is logged.
  EXPECT_TRUE(fs::exists(LogFile()));
}

// Without the closing slash the names run together: ".../inst" gives ".../instlogs/cp.log".
TEST_F(DiagLogTest, InstallDirIsUsedUnchanged) {
  WriteProfile((m_dir / "inst").string());
  LogInit("cp.log", nullptr, 500000, 0);
  EXPECT_EQ(std::string(LogPath()), (m_dir / "inst").string() + "logs/cp.log");
}

TEST_F(DiagLogTest, MissingProfileGivesDefaultInstallDir) {
  // The default directory is "tavrin/" under HOME, so HOME has to point into the temporary
  // directory for the path to be predictable.
  fs::remove(m_dir / "drelman.ini");
  ::setenv("HOME", m_dir.c_str(), 1);
  LogInit("cp.log", nullptr, 500000, 0);
  EXPECT_EQ(std::string(LogPath()), m_dir.string() + "/tavrin/logs/cp.log");
}

// The last argument decides: 0 keeps what the file holds, 1 empties it. Both halves use the same
// file, so the final match also shows that the old line and "kept" are gone.
TEST_F(DiagLogTest, NewLogFlagEmptiesAndNoFlagAppends) {
  std::ofstream(LogFile(), std::ios::binary) << "old line\r\n";
  LogInit("cp.log", nullptr, 500000, 0);
  LogMessage(0, "kept");
  EXPECT_THAT(kt_testing::ReadTextFile(LogFile()), ::testing::StartsWith("old line\r\n"));
  LogInit("cp.log", nullptr, 500000, 1);
  LogMessage(0, "fresh");
  EXPECT_THAT(kt_testing::ReadTextFile(LogFile()),
              ::testing::MatchesRegex("[0-9:]{8} \\| fresh\r\n"));
}

// One form of the line. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct LayoutCase {
  const char* name;
  const char* display;  // null: unset
  const char* tag;
  const char* expected;  // after the time of day
};

class DiagLogLayout : public DiagLogTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DiagLogLayout, LineHasColumnsOfItsForm) {
  const LayoutCase& c = GetParam();
  if (c.display != nullptr) ::setenv("DISPLAY", c.display, 1);
  LogInit("cp.log", c.tag, 500000, 1);
  LogMessage(0, "%s=%d", "rc", 5);
  const std::string line = kt_testing::ReadTextFile(LogFile());
  // Stops the test before substr(8), which throws on a shorter line.
  ASSERT_GE(line.size(), 8u);
  // Seconds may reach 60 in a leap second, hence [0-6] for their first digit.
  EXPECT_THAT(line.substr(0, 8), ::testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"));
  EXPECT_EQ(line.substr(8), c.expected);
}

// The display fills 15 columns and is cut there: "host:0.0" has 8 characters, so 7 blanks and the
// separating one follow. The tag fills 8 columns but is cut only at 15, so a tag longer than 8
// moves the bar to the right. Without a display the tag is left out too.
INSTANTIATE_TEST_SUITE_P(
    Forms, DiagLogLayout,
    ::testing::Values(
        LayoutCase{"NoDisplay", nullptr, nullptr, " | rc=5\r\n"},
        LayoutCase{"NoDisplayTagIgnored", nullptr, "cp", " | rc=5\r\n"},
        LayoutCase{"DisplayNoTag", "host:0.0", nullptr, " host:0.0        | rc=5\r\n"},
        LayoutCase{"DisplayAndTag", "host:0.0", "cp", " host:0.0        cp       | rc=5\r\n"},
        LayoutCase{"DisplayCutTo15", "averyveryverylonghost:0.0", nullptr,
                   " averyveryverylo | rc=5\r\n"},
        LayoutCase{"LongTagCutTo15PushesRight", "h:0", "abcdefghijklmnopq",
                   " h:0             abcdefghijklmno | rc=5\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiagLogTest, OverlongMessageIsCutAndKeepsLineEnd) {
  LogInit("cp.log", nullptr, 500000, 1);
  LogMessage(0, "%s", std::string(3000, 'x').c_str());
  LogMessage(0, "next");
  const std::string text = kt_testing::ReadTextFile(LogFile());
  const auto firstEnd = text.find("\r\n");
  ASSERT_NE(firstEnd, std::string::npos);
  // A line takes at most 1000 bytes with its line end. The time and " | " use 11 and the line end
  // 2, which leaves 987 for the message; the search for other characters therefore starts at 11.
  EXPECT_EQ(firstEnd + 2, 1000u);
  EXPECT_EQ(text.substr(0, firstEnd).find_first_not_of('x', 11), std::string::npos);
  EXPECT_THAT(text.substr(firstEnd + 2), ::testing::MatchesRegex("[0-9:]{8} \\| next\r\n"));
}

// The 200-character directory and the 80-character name are each short enough for the file system,
// but together they pass 260. The log then keeps an empty path and drops its messages.
TEST_F(DiagLogTest, PathBeyond260BytesKeepsLogSilent) {
  const fs::path deep = m_dir / std::string(200, 'd');
  fs::create_directories(deep / "logs");
  WriteProfile(deep.string() + "/");
  const std::string name(80, 'n');
  LogInit(name.c_str(), nullptr, 500000, 1);
  LogMessage(0, "lost");
  EXPECT_STREQ(LogPath(), "");
  EXPECT_TRUE(fs::is_empty(deep / "logs"));
}

// LogInit does not create the folder, and neither call reports the loss.
TEST_F(DiagLogTest, MissingLogsFolderLosesLinesSilently) {
  fs::remove_all(m_dir / "inst" / "logs");
  LogInit("cp.log", nullptr, 500000, 1);
  LogMessage(0, "lost");
  EXPECT_FALSE(fs::exists(LogFile()));
}

TEST_F(DiagLogTest, RollsOverOnlyPastTheLimit) {
  LogInit("cp.log", nullptr, 500000, 1);
  std::ofstream(LogFile().replace_extension(".old"), std::ios::binary) << "older";
  // Written after LogInit, whose flag would have emptied the file. The size is tested before a
  // line is added: at exactly 500000 the line still goes in and takes the file past the limit, so
  // the next message is the one that rolls it over.
  std::ofstream(LogFile(), std::ios::binary) << std::string(500000, 'a');
  LogMessage(0, "at limit");
  const std::uintmax_t afterFirst = fs::file_size(LogFile());
  EXPECT_GT(afterFirst, 500000u);
  EXPECT_EQ(kt_testing::ReadTextFile(LogFile().replace_extension(".old")), "older");

  LogMessage(0, "past limit");
  EXPECT_EQ(fs::file_size(LogFile().replace_extension(".old")), afterFirst);
  EXPECT_THAT(kt_testing::ReadTextFile(LogFile()),
              ::testing::MatchesRegex("[0-9:]{8} \\| past limit\r\n"));
}

// With a limit of 0, "one" goes into the empty file, since 0 is not past 0, and "two" finds it too
// large. A name without an extension gets ".old" added.
TEST_F(DiagLogTest, RollOverReplacesExtensionOrAppendsOld) {
  LogInit("trace", nullptr, 0, 1);
  LogMessage(0, "one");
  LogMessage(0, "two");
  EXPECT_TRUE(fs::exists(m_dir / "inst" / "logs" / "trace.old"));
  EXPECT_THAT(kt_testing::ReadTextFile(m_dir / "inst" / "logs" / "trace"),
              ::testing::MatchesRegex("[0-9:]{8} \\| two\r\n"));
}

// Runs in a fresh process, so that no earlier LogInit of this program is in effect.
TEST_F(DiagLogTest, SilentBeforeInit) {
  // The threadsafe style starts the test program anew for the child; a plain fork would inherit
  // the log settings of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LogSetLevel(2);
        LogMessage(0, "nowhere");
        LogMessage(2, "nowhere");
        const bool silent = std::string(LogPath()).empty() && fs::is_empty(m_dir / "inst" / "logs");
        std::exit(silent ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The log's seams: a fixed clock and a file access that records what the log asks of it.
class FixedClock final : public platform::LocalClock {
 public:
  std::tm Now() const override {
    std::tm time{};
    time.tm_hour = 12;
    time.tm_min = 34;
    time.tm_sec = 56;
    return time;
  }
};

// Answers every size query with the value given at construction, whatever was appended or renamed;
// nullopt plays a file that cannot be appended to. Size queries are not recorded, so the expected
// lists hold only calls that change files.
class RecordingLogFiles final : public platform::LogFiles {
 public:
  explicit RecordingLogFiles(std::optional<std::int64_t> size) : m_size(size) {}
  void CreateIfMissing(const std::string& path) override { m_calls.push_back("create " + path); }
  std::optional<std::int64_t> AppendableSize(const std::string&) override { return m_size; }
  bool Append(const std::string& path, const char* bytes, std::size_t length) override {
    // Built from pointer and length, so the bytes need no terminating NUL.
    m_calls.push_back("append " + path + " " + std::string(bytes, length));
    return true;
  }
  void Remove(const std::string& path) override { m_calls.push_back("remove " + path); }
  void Rename(const std::string& from, const std::string& to) override {
    m_calls.push_back("rename " + from + " " + to);
  }
  const std::vector<std::string>& Calls() const { return m_calls; }

 private:
  std::optional<std::int64_t> m_size;
  std::vector<std::string> m_calls;
};

class DiagLogSeamTest : public DiagLogTest {
 protected:
  // The log goes back to the real files and clock before the fakes go.
  void TearDown() override {
    LogInit("cp.log", nullptr, 500000, 0);
    DiagLogTest::TearDown();
  }
};

TEST_F(DiagLogSeamTest, TimeOfDayComesFromTheClock) {
  const FixedClock clock;
  // The clock comes after the file access in the argument list, so the real files have to be named
  // here.
  LogInit("cp.log", nullptr, 500000, 1, platform::SystemLogFiles(), clock);
  LogMessage(0, "noon");
  EXPECT_EQ(kt_testing::ReadTextFile(LogFile()), "12:34:56 | noon\r\n");
}

// 101 is one past the limit of 100. The first "create" comes from LogInit, the rest from the
// message: the earlier ".old" file is removed to make room, the full file takes its name, and a
// new file is created for the line.
TEST_F(DiagLogSeamTest, FilePastItsLimitIsRenamedAwayBeforeTheLine) {
  RecordingLogFiles files(101);
  const FixedClock clock;
  LogInit("cp.log", nullptr, 100, 0, files, clock);
  LogMessage(0, "next");
  const std::string path = LogFile().string();
  const std::string old = LogFile("cp.old").string();
  EXPECT_THAT(files.Calls(), ::testing::ElementsAre("create " + path, "remove " + old,
                                                    "rename " + path + " " + old, "create " + path,
                                                    "append " + path + " 12:34:56 | next\r\n"));
}

// Both recorded calls come from LogInit, whose flag 1 removes and recreates the file. The message
// adds none, so an unknown size ends it before rollover and before the append.
TEST_F(DiagLogSeamTest, FileThatCannotBeAppendedToLosesTheLineAndIsNotRolledOver) {
  RecordingLogFiles files(std::nullopt);
  LogInit("cp.log", nullptr, 100, 1, files);
  LogMessage(0, "lost");
  const std::string path = LogFile().string();
  EXPECT_THAT(files.Calls(), ::testing::ElementsAre("remove " + path, "create " + path));
}

}  // namespace
