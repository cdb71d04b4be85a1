/*
 * Checks how ExportLineFile splits a file into lines and that CountExportLines arrives at the same
 * number. The tests write exact bytes to a temporary file and read them back through Open, then
 * Next or Skip. What cannot be opened gives no lines, and its count is nullopt, not 0.
 */
#include "alarm_viewer/core/export_line_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/temp_directory.h"

namespace {

class ExportLineFileTest : public testing::Test {
 protected:
  void Write(const std::string& bytes) {
    std::FILE* file = std::fopen(m_path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  std::vector<std::string> ReadAll() {
    ExportLineFile file;
    EXPECT_TRUE(file.Open(m_path));
    std::vector<std::string> lines;
    std::string line;
    while (file.Next(line)) lines.push_back(line);
    return lines;
  }

  kt_testing::TempDirectory m_directory;
  // Built from m_directory, so it must stay declared after it.
  std::string m_path = m_directory.File("LogAllFile.txt");
};

struct ContentCase {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(ExportLineFileTest, LinesAndCountAgree) {
  const std::string longLine(5000, 'x');
  // A line ends at \n, and a \r right before it is dropped; any other \r is text, as in "c\r". A
  // final \n starts no further line, but an unterminated tail counts as one.
  const ContentCase cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\tb\r\n\r\nc\r", {"a\tb", "", "c\r"}},
      {"lone\rcr\r\n", {"lone\rcr"}},
      {longLine + "\r\nshort\r\n", {longLine, "short"}},
  };
  for (const ContentCase& c : cases) {
    Write(c.bytes);
    EXPECT_EQ(ReadAll(), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(CountExportLines(m_path), static_cast<std::int64_t>(c.lines.size()))
        << testing::PrintToString(c.bytes);
  }
}

TEST_F(ExportLineFileTest, SkipPassesOverWholeLines) {
  Write("0\r\n1\r\n2\r\n3\r\n");
  ExportLineFile file;
  ASSERT_TRUE(file.Open(m_path));
  ASSERT_TRUE(file.Skip(2));
  std::string line;
  ASSERT_TRUE(file.Next(line));
  EXPECT_EQ(line, "2");
  // Only line "3" is left at this point, so skipping five fails and leaves the reader at the end.
  EXPECT_FALSE(file.Skip(5));
  EXPECT_FALSE(file.Next(line));
}

TEST_F(ExportLineFileTest, MissingFileCannotBeOpenedOrCounted) {
  ExportLineFile file;
  EXPECT_FALSE(file.Open(m_directory.File("missing.txt")));
  std::string line;
  EXPECT_FALSE(file.Next(line));
  EXPECT_EQ(CountExportLines(m_directory.File("missing.txt")), std::nullopt);
}

TEST_F(ExportLineFileTest, AFifoIsRefusedRatherThanWaitedOn) {
  const std::string fifo = m_directory.File("LogPortFile.txt");
  // Nobody ever writes to this FIFO, so a plain blocking open for reading would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ExportLineFile file;
  EXPECT_FALSE(file.Open(fifo));
  EXPECT_EQ(CountExportLines(fifo), std::nullopt);
}

}  // namespace
