// ReadLogFile: the file read straight into the store, block by block; and ReadLogContents, the
// same over the bytes in memory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/testing/recording_display.h"

namespace {

std::vector<std::string> StoredLines(const ViewerState& state,
                                     AlarmCategory category = AlarmCategory::All) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < state.store.Count(category); ++i)
    lines.emplace_back(state.store.Line(category, i));
  return lines;
}

std::vector<std::string> LinesOf(const std::string& path, const std::string& unitFilter = "") {
  ViewerState state;
  state.unitFilter = unitFilter;
  EXPECT_TRUE(ReadLogFile(state, path));
  return StoredLines(state);
}

// The same bytes from memory, as the fuzz target reads them, in blocks of the given size.
std::vector<std::string> LinesOfContents(const std::string& content, std::size_t blockSize) {
  ViewerState state;
  ReadLogContents(state, content, blockSize);
  return StoredLines(state);
}

struct LineEndCase {
  const char* content;
  std::vector<std::string> lines;
};

TEST(ReadLogFileTest, SplitsAtLfAndDropsTheCrBeforeIt) {
  const LineEndCase cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"\r\n\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},
      {"a\r\r\n", {"a\r"}},
      {"last\r", {"last\r"}},
      // A kept line after a dropped marker moves; its line end does not matter any more.
      {"Log Opened\r\na\r\r\nLog Opened\nb\r\nc\r", {"a\r", "b", "c\r"}},
  };
  kt_testing::TempDirectory dir;
  for (const LineEndCase& c : cases) {
    WriteFile(Slashed(dir) + "log", c.content);
    EXPECT_EQ(LinesOf(Slashed(dir) + "log"), c.lines) << '"' << c.content << '"';
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, kAlarmLogReadBlock}) {
      EXPECT_EQ(LinesOfContents(c.content, block), c.lines) << '"' << c.content << '"' << block;
    }
  }
}

TEST(ReadLogFileTest, LinesLongerThanTheReadBlock) {
  kt_testing::TempDirectory dir;
  const std::string longLine(3 * 1024 * 1024 + 17, 'x');
  std::string content;
  for (int i = 0; i < 3000; ++i) content += "line " + std::to_string(i) + "\r\n";
  content += longLine + "\r\nLog Opened\r\n" + longLine + "y\r\nafter\r\n";
  WriteFile(Slashed(dir) + "log", content);
  const std::vector<std::string> lines = LinesOf(Slashed(dir) + "log");
  ASSERT_EQ(lines.size(), 3003u);
  EXPECT_EQ(lines[2999], "line 2999");
  EXPECT_EQ(lines[3000], longLine);
  EXPECT_EQ(lines[3001], longLine + "y");
  EXPECT_EQ(lines[3002], "after");
  EXPECT_EQ(LinesOfContents(content, kAlarmLogReadBlock), lines);
  EXPECT_EQ(LinesOfContents(content, 4096), lines);
}

TEST(ReadLogFileTest, UnitFilterKeepsOnlyItsLinesAcrossBlocks) {
  // Several read blocks of lines of three units, one of them kept: every kept line moves down
  // over the dropped ones before it.
  kt_testing::TempDirectory dir;
  std::string content;
  std::vector<std::string> kept;
  for (int i = 0; i < 20000; ++i) {
    const std::string line =
        AlarmLine("10:00:00", i % 3 == 1 ? "NODE1" : "N" + std::to_string(i % 3),
                  (i % 2 ? "Port " : "DLCI ") + std::to_string(i));
    content += line + (i % 5 ? "\r\n" : "\n");
    if (i % 3 == 1) kept.push_back(line);
  }
  WriteFile(Slashed(dir) + "log", content);
  ViewerState state;
  state.unitFilter = "node1";
  ASSERT_TRUE(ReadLogFile(state, Slashed(dir) + "log"));
  EXPECT_EQ(StoredLines(state), kept);
  std::vector<std::string> ports;
  for (const std::string& line : kept) {
    if (line.find("Port") != std::string::npos) ports.push_back(line);
  }
  EXPECT_EQ(StoredLines(state, AlarmCategory::Port), ports);
}

TEST(ReadLogFileTest, MissingFilesAndDirectoriesDoNotOpen) {
  kt_testing::TempDirectory dir;
  ViewerState state;
  EXPECT_FALSE(ReadLogFile(state, Slashed(dir) + "missing"));
  EXPECT_FALSE(ReadLogFile(state, Slashed(dir)));
  EXPECT_EQ(state.store.Count(AlarmCategory::All), 0u);
}

// The logger starts a new week in the weekday's file: it truncates and rewrites the file that the
// viewer shows. What is shown stays as it was read until the viewer reads again, for a day read on
// one thread and for one large enough to be read by several.
class TruncatedDayTest : public testing::TestWithParam<int> {};

TEST_P(TruncatedDayTest, KeepsTheShownRecordsUntilTheNextRead) {
  kt_testing::TempDirectory dir;
  FixedSettings settings;
  settings.installDirectory = Slashed(dir);
  RecordingDisplay display;
  display.rowsPerPage = 5;
  ViewerState state;
  state.read.currentDay = 1;
  state.read.referenceYear = 1999;
  const std::string path = AlarmLogPath(Slashed(dir), "Kestrix", 1);

  std::string lastWeek = "05/04/98 00:00:01 Log Opened\r\n";
  std::vector<std::string> lastWeekLines;
  for (int i = 0; i < GetParam(); ++i) {
    lastWeekLines.push_back(AlarmLine("10:00:00", "NODE1", "Port " + std::to_string(i)));
    lastWeek += lastWeekLines.back() + "\r\n";
  }
  WriteFile(path, lastWeek);
  ReadLog(state, settings, display);
  ASSERT_EQ(StoredLines(state), lastWeekLines);

  // Truncated first, as the logger opens the file anew, then a short new week written.
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  EXPECT_EQ(StoredLines(state), lastWeekLines);
  const std::string newLine = AlarmLine("00:00:05", "NODE2", "DLCI 16 inactive");
  WriteFile(path, "05/11/98 00:00:01 Log Opened\r\n" + newLine + "\r\n");
  EXPECT_EQ(StoredLines(state), lastWeekLines);
  EXPECT_EQ(StoredLines(state, AlarmCategory::Port), lastWeekLines);
  // Paging shows last week's records still.
  ScrollListPage(state, display, kScrollTop, 0);
  ASSERT_EQ(display.rows.size(), 5u);
  EXPECT_EQ(display.rows[0].line, lastWeekLines[0]);
  EXPECT_EQ(display.rows[0].text, "Port 0");

  ReadLog(state, settings, display);
  EXPECT_EQ(StoredLines(state), std::vector<std::string>{newLine});
  EXPECT_EQ(display.dateLabel, "May 11,1998");
}

INSTANTIATE_TEST_SUITE_P(DayLengths, TruncatedDayTest, testing::Values(30000, 400000));

}  // namespace
