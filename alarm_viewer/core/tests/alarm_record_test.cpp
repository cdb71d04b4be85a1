#include "alarm_viewer/core/alarm_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ColumnCase {
  std::string line;
  const char* time;
  const char* unit;
  const char* text;
  const char* element;
};

// Columns: 0-8 date, 9-16 time, 18-25 unit, 26.. text up to the first TAB, element after it.
const std::string kFull = "05/04/98 10:11:12 NODE1   Port 3 down\tFRAD1 port 3";

const ColumnCase kColumnCases[] = {
    {kFull, "10:11:12", "NODE1", "Port 3 down", "FRAD1 port 3"},
    {"", "", "", "", ""},
    {std::string(8, 'x'), "", "", "", ""},
    {"05/04/98 10:", "10:", "", "", ""},
    {kFull.substr(0, 17), "10:11:12", "", "", ""},
    {kFull.substr(0, 25), "10:11:12", "NODE1", "", ""},
    {kFull.substr(0, 26), "10:11:12", "NODE1", "", ""},
    {kFull.substr(0, 27), "10:11:12", "NODE1", "P", ""},
    // No TAB: the text runs to the end of the line, the element is empty.
    {"05/04/98 10:11:12 NODE1   Port 3 down", "10:11:12", "NODE1", "Port 3 down", ""},
    // A TAB at column 30: text is columns 26-29.
    {"05/04/98 10:11:12 NODE1   abcd\tthe element", "10:11:12", "NODE1", "abcd", "the element"},
    // A TAB at column 10: empty text, the element after the TAB.
    {"05/04/98 1\t0:11:12 NODE1   text", "1\t0:11:1", " NODE1", "", "0:11:12 NODE1   text"},
    // A TAB right at column 26: empty text.
    {"05/04/98 10:11:12 NODE1   \tel", "10:11:12", "NODE1", "", "el"},
    // Only the first TAB splits.
    {"05/04/98 10:11:12 NODE1   a\tb\tc", "10:11:12", "NODE1", "a", "b\tc"},
    // Trailing spaces of the unit go, leading ones stay.
    {"05/04/98 10:11:12  NODE1  text", "10:11:12", " NODE1", "text", ""},
    {"05/04/98 10:11:12 NODE1234text", "10:11:12", "NODE1234", "text", ""},
    {"05/04/98 10:11:12         text", "10:11:12", "", "text", ""},
};

TEST(AlarmRecordTest, SplitsLineIntoColumns) {
  for (const ColumnCase& c : kColumnCases) {
    const AlarmRecord record = SplitAlarmLine(c.line);
    EXPECT_EQ(record.line, c.line);
    EXPECT_EQ(record.time, c.time) << '"' << c.line << '"';
    EXPECT_EQ(record.unit, c.unit) << '"' << c.line << '"';
    EXPECT_EQ(record.text, c.text) << '"' << c.line << '"';
    EXPECT_EQ(record.element, c.element) << '"' << c.line << '"';
    EXPECT_EQ(AlarmUnit(c.line), c.unit);
    EXPECT_EQ(AlarmText(c.line), c.text);
  }
}

TEST(AlarmRecordTest, LongLinesKeepEveryCharacter) {
  const std::string text(100000, 'x');
  const std::string element(50000, 'y');
  const std::string line = "05/04/98 10:11:12 NODE1   " + text + "\t" + element;
  const AlarmRecord record = SplitAlarmLine(line);
  EXPECT_EQ(record.text, text);
  EXPECT_EQ(record.element, element);
}

}  // namespace
