#include "alarm_viewer/core/log_line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_display.h"

namespace {

std::vector<std::string> LinesOf(const std::string& path) {
  LogLineReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> lines;
  const std::size_t count =
      reader.ForEachLine([&lines](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(count, lines.size());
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
  TempDir dir;
  for (const LineEndCase& c : cases) {
    WriteFile(dir.Path() + "log", c.content);
    EXPECT_EQ(LinesOf(dir.Path() + "log"), c.lines) << '"' << c.content << '"';
  }
}

TEST(LogLineReaderTest, LinesLongerThanTheReadBlock) {
  TempDir dir;
  const std::string longLine(3 * 1024 * 1024 + 17, 'x');
  std::string content;
  for (int i = 0; i < 3000; ++i) content += "line " + std::to_string(i) + "\r\n";
  content += longLine + "\r\nafter\r\n";
  WriteFile(dir.Path() + "log", content);
  const std::vector<std::string> lines = LinesOf(dir.Path() + "log");
  ASSERT_EQ(lines.size(), 3002u);
  EXPECT_EQ(lines[2999], "line 2999");
  EXPECT_EQ(lines[3000], longLine);
  EXPECT_EQ(lines[3001], "after");
}

TEST(LogLineReaderTest, MissingFilesAndDirectoriesDoNotOpen) {
  TempDir dir;
  LogLineReader reader;
  EXPECT_FALSE(reader.Open(dir.Path() + "missing"));
  EXPECT_FALSE(reader.Open(dir.Path()));
  EXPECT_EQ(reader.ForEachLine([](std::string_view) { FAIL(); }), 0u);
}

}  // namespace
