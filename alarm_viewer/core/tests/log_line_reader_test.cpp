/*
 * Checks how log files split into lines by writing them to a temporary directory and reading them
 * back. LinesOf drives the reader and the scanner together, and the tests compare its result with
 * the expected lines, both for short line-end cases and for a line of over 3 MiB. The last test
 * covers paths that do not open.
 */
#include "alarm_viewer/core/log_line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "alarm_viewer/core/alarm_line_scan.h"
#include "alarm_viewer/core/testing/recording_display.h"

namespace {

// Every line of the file, as a read takes them (reader and scanner together), with a scanner
// output small enough to be refilled many times in one block.
std::vector<std::string> LinesOf(const std::string& path) {
  LogLineReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> lines;
  ScannedLine out[3];
  reader.ForEachBlock([&](std::string_view& unread, bool atEnd) {
    while (const std::size_t count = ScanAlarmLines(unread, atEnd, out, std::size(out))) {
      // Copied into strings at once, because the next scan reuses the three slots.
      for (std::size_t i = 0; i < count; ++i) lines.emplace_back(out[i].line);
    }
    // At the end of the file a last line without a line end must have been handed out too, so
    // nothing may be left over.
    if (atEnd) {
      EXPECT_TRUE(unread.empty());
    }
  });
  return lines;
}

struct LineEndCase {
  const char* content;
  std::vector<std::string> lines;
};

TEST(LogLineReaderTest, SplitsAtLfAndDropsTheCrBeforeIt) {
  const LineEndCase cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"\r\n\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},
      {"a\r\r\n", {"a\r"}},
      {"last\r", {"last\r"}},
  };
  platform::testing::TempDirectory dir;
  for (const LineEndCase& c : cases) {
    WriteFile(Slashed(dir) + "log", c.content);
    EXPECT_EQ(LinesOf(Slashed(dir) + "log"), c.lines) << '"' << c.content << '"';
  }
}

TEST(LogLineReaderTest, LinesLongerThanTheReadBlock) {
  platform::testing::TempDirectory dir;
  const std::string longLine(3 * 1024 * 1024 + 17, 'x');
  std::string content;
  for (int i = 0; i < 3000; ++i) content += "line " + std::to_string(i) + "\r\n";
  content += longLine + "\r\nafter\r\n";
  WriteFile(Slashed(dir) + "log", content);
  const std::vector<std::string> lines = LinesOf(Slashed(dir) + "log");
  // 3000 short lines, the long one and the one after it; the long line therefore has index 3000.
  ASSERT_EQ(lines.size(), 3002u);
  EXPECT_EQ(lines[2999], "line 2999");
  EXPECT_EQ(lines[3000], longLine);
  EXPECT_EQ(lines[3001], "after");
}

TEST(LogLineReaderTest, MissingFilesAndDirectoriesDoNotOpen) {
  platform::testing::TempDirectory dir;
  LogLineReader reader;
  EXPECT_FALSE(reader.Open(Slashed(dir) + "missing"));
  EXPECT_FALSE(reader.Open(Slashed(dir)));
  // After a failed Open the callback must not run at all, not even once for an empty last block.
  reader.ForEachBlock([](std::string_view&, bool) { FAIL(); });
}

}  // namespace
