/*
 * Follows one log file through appends, truncation, replacement, late arrival and removal, and
 * compares the store that results with a fresh read of the same bytes. Each test works on a path
 * in its own temporary directory, calls Restart once to take the file as it stands, and then calls
 * Check after changes to it. The listing and the date live in the ViewerState handed in, so the
 * same state must go to Restart and to the Check calls after it. The FollowOutcome of a call tells
 * what changed and why a file could not be taken.
 */
#include "alarm_viewer/core/alarm_log_follower.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/testing/recording_display.h"
#include "testing/temp_directory.h"

namespace {

std::vector<std::string> AllLines(const AlarmCategoryStore& store) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < store.Count(AlarmCategory::All); ++i) {
    lines.emplace_back(store.Line(AlarmCategory::All, i));
  }
  return lines;
}

// What a fresh read of the file gives, up to its last whole line.
void FreshRead(ViewerState& state, const std::string& contents) {
  // With no line end at all, rfind gives npos, and npos + 1 wraps to 0, so nothing is read. For
  // "a\nbc" it gives 1, and the first two characters, "a\n", are read.
  ReadLogContents(state, contents.substr(0, contents.rfind('\n') + 1));
}

// Opens and closes the file on each call, so the bytes have left the stdio buffer before the next
// Check looks. Mode "ab" creates a missing file and leaves line ends as they are.
void Append(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

class AlarmLogFollowerTest : public testing::Test {
 protected:
  kt_testing::TempDirectory m_directory;
  // Built from m_directory, which therefore has to be declared before it.
  std::string m_path = m_directory.Path() + "/Kestrix.MON";
};

TEST_F(AlarmLogFollowerTest, HoldsExactlyWhatAFreshReadGivesWhateverTheWritesAndRewrites) {
  // The fixed seed repeats the same sequence of writes and rewrites on each run, so a failure can
  // be reproduced.
  std::mt19937 random(12345);
  for (const std::string unitFilter : {"", "node2"}) {
    std::filesystem::remove(m_path);
    ViewerState state;
    state.unitFilter = unitFilter;
    AlarmLogFollower follower(m_path);
    // The file does not exist yet at this point; its first lines arrive through Check.
    follower.Restart(state);
    std::string contents;  // what the file holds now
    std::string pending;   // written lines not yet handed to the file
    int written = 0;
    std::uniform_int_distribution<int> chunk(1, 300);
    std::uniform_int_distribution<int> roll(0, 999);
    const auto nextLine = [&](int n) {
      if (n % 997 == 0) return std::string("12/25/26 10:00:00 Log Opened\r\n");
      return AlarmLine("10:00:00", n % 3 ? "NODE1" : "NODE2",
                       (n % 5 ? "Port " : "DLCI ") + std::to_string(n) + " inactive") +
             (n % 4 ? "\n" : "\r\n");
    };
    pending = "12/25/26 00:00:01 Log Opened\r\n";
    bool replaced = false;
    while (written < 100'000 || !pending.empty()) {
      while (pending.size() < 600 && written < 100'000) pending += nextLine(written++);
      // A piece of 1 to 300 bytes can end inside a line or between CR and LF.
      const std::size_t take = std::min<std::size_t>(pending.size(), chunk(random));
      Append(m_path, std::string_view(pending).substr(0, take));
      contents += pending.substr(0, take);
      pending.erase(0, take);
      const int r = roll(random);
      if (r < 2) {
        // Truncated: the logger starts the day again.
        ASSERT_EQ(::truncate(m_path.c_str(), 0), 0);
        // Pending is kept, so the emptied file may go on with the tail of a line that was cut in
        // two.
        contents.clear();
      } else if (r == 2 && !replaced && written > 50'000) {
        // Replaced by a new file under the same name (a new week).
        replaced = true;
        const std::string fresh = m_path + ".new";
        std::FILE* file = std::fopen(fresh.c_str(), "wb");
        std::fputs("01/01/27 00:00:01 Log Opened\r\n", file);
        std::fclose(file);
        // The rename puts a different file under the name in one step. Later appends open by name
        // and so land in the new file.
        std::filesystem::rename(fresh, m_path);
        contents = "01/01/27 00:00:01 Log Opened\r\n";
      }
      // Checks after about 3 writes in 10, so one Check can meet several appends, or a truncation
      // with new lines already behind it.
      if (roll(random) < 300) follower.Check(state);
    }
    // Takes in what was written since the last random Check; without it the two stores could
    // differ at the end.
    follower.Check(state);
    ViewerState fresh;
    fresh.unitFilter = unitFilter;
    FreshRead(fresh, contents);
    SCOPED_TRACE("unit filter \"" + unitFilter + "\"");
    EXPECT_TRUE(replaced);
    EXPECT_EQ(AllLines(state.store), AllLines(fresh.store));
    EXPECT_EQ(state.read.dateText, fresh.read.dateText);
    for (AlarmCategory category : {AlarmCategory::Port, AlarmCategory::DLCI}) {
      EXPECT_EQ(state.store.Count(category), fresh.store.Count(category));
    }
  }
}

TEST_F(AlarmLogFollowerTest, ALastLineWithoutItsLineEndWaitsForIt) {
  // The file first ends in "tw", one character short of the second alarm and without a line end.
  const std::string second = AlarmLine("10:00:01", "A", "two");
  WriteFile(m_path, "12/25/26 00:00:01 Log Opened\r\n" + AlarmLine("10:00:00", "A", "one") + "\n" +
                        second.substr(0, second.size() - 1));
  ViewerState state;
  state.read.referenceYear = 2026;  // completes the logs' two-digit years
  AlarmLogFollower follower(m_path);
  FollowOutcome outcome = follower.Restart(state);
  EXPECT_EQ(outcome.change, FollowOutcome::Change::Restarted);
  // Only the first alarm counts: the marker gives the date but no record, and the unfinished line
  // is held back.
  EXPECT_EQ(outcome.alarmsAdded, 1u);
  EXPECT_EQ(state.read.dateText, "December 25,2026");
  EXPECT_EQ(follower.Check(state).change, FollowOutcome::Change::None);
  Append(m_path, second.substr(second.size() - 1) + "\r\n");
  outcome = follower.Check(state);
  EXPECT_EQ(outcome.change, FollowOutcome::Change::Appended);
  EXPECT_EQ(outcome.alarmsAdded, 1u);
  EXPECT_EQ(AllLines(state.store), (std::vector<std::string>{AlarmLine("10:00:00", "A", "one"),
                                                             AlarmLine("10:00:01", "A", "two")}));
}

TEST_F(AlarmLogFollowerTest, AFileThatAppearsLaterIsReadAndOneRemovedLeavesTheList) {
  ViewerState state;
  state.read.referenceYear = 2026;  // completes the logs' two-digit years
  AlarmLogFollower follower(m_path);
  FollowOutcome outcome = follower.Restart(state);
  EXPECT_TRUE(outcome.fileMissing);
  EXPECT_EQ(outcome.reason, "not found");
  EXPECT_TRUE(follower.Check(state).fileMissing);
  WriteFile(m_path, "12/26/26 00:00:01 Log Opened\r\n" + AlarmLine("10:00:00", "A", "x") + "\n");
  outcome = follower.Check(state);
  EXPECT_EQ(outcome.change, FollowOutcome::Change::Restarted);
  EXPECT_EQ(state.store.Count(AlarmCategory::All), 1u);
  EXPECT_EQ(state.read.dateText, "December 26,2026");
  std::filesystem::remove(m_path);
  EXPECT_TRUE(follower.Check(state).fileMissing);
  // A removed file is reported as missing, but the alarms already listed stay.
  EXPECT_EQ(state.store.Count(AlarmCategory::All), 1u);
}

TEST_F(AlarmLogFollowerTest, AFifoAtThePathIsRefusedAndNeverRead) {
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
  ViewerState state;
  AlarmLogFollower follower(m_path);
  const FollowOutcome outcome = follower.Restart(state);
  EXPECT_TRUE(outcome.fileMissing);
  EXPECT_EQ(outcome.reason, "not a regular file");
}

}  // namespace
