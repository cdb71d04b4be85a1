/*
 * Checks that CellText gives at most kCellTextLimit bytes of a string as a view into that string,
 * while the record from SplitAlarmLine keeps the line at its full length.
 */
#include "alarm_viewer/core/cell_text.h"

#include <gtest/gtest.h>

#include <string>

#include "alarm_viewer/core/alarm_record.h"

namespace {

TEST(CellTextTest, AFieldIsCutAtTheLimitAndAShorterOneKeptWhole) {
  const struct {
    std::size_t length;
    std::size_t shown;
  } cases[] = {{0, 0},
               {1, 1},
               {kCellTextLimit - 1, kCellTextLimit - 1},
               {kCellTextLimit, kCellTextLimit},
               {kCellTextLimit + 1, kCellTextLimit},
               {std::size_t{64} << 20, kCellTextLimit}};
  for (const auto& c : cases) {
    std::string field(c.length, 'x');
    if (!field.empty()) field.front() = 'a';
    const std::string_view shown = CellText(field);
    EXPECT_EQ(shown.size(), c.shown) << c.length;
    // Equal data pointers prove that the result is a view of field itself and not a copy, even for
    // the 64 MiB case, so it is valid only while field lives.
    EXPECT_EQ(shown.data(), field.data()) << c.length;
  }
}

// A line of NUL bytes as a crash leaves it: the cells get the limit, the record the whole line.
TEST(CellTextTest, TheRecordKeepsTheWholeLine) {
  const std::string line = "12/30/26 10:00:00 NODE1   " + std::string(std::size_t{4} << 20, '\0');
  const AlarmRecord record = SplitAlarmLine(line);
  EXPECT_EQ(record.line.size(), line.size());
  EXPECT_EQ(CellText(record.text).size(), kCellTextLimit);
  EXPECT_EQ(CellText(record.time), "10:00:00");
}

}  // namespace
