#include "alarm_viewer/core/log_date.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct DateCase {
  const char* firstLine;
  int referenceYear;
  int year, month, day;
  const char* text;  // the tests run with TZ=UTC
};

const DateCase kDateCases[] = {
    {"05/04/98 10:11:12 NODE1   Port down", 1999, 1998, 5, 4, "May 04,1998"},
    {"1/2/2001 Log Opened", 1999, 2001, 1, 2, "January 02,2001"},
    {"05/04/1998 ", 1999, 1998, 5, 4, "May 04,1998"},
    {"12/31/99 ", 2000, 1999, 12, 31, "December 31,1999"},
    {"01/01/00 ", 2000, 2000, 1, 1, "January 01,2000"},
    // The reference year carried over from an older log makes 00 the year 1900: no date text.
    {"01/01/00 ", 1999, 1900, 1, 1, ""},
    {"01/01/70 ", 2000, 1970, 1, 1, "January 01,1970"},
    {"12/31/69 ", 2000, 1969, 12, 31, ""},
    // Out-of-range parts roll over as mktime does.
    {"13/01/98 ", 1999, 1998, 13, 1, "January 01,1999"},
    {"02/30/99 ", 1999, 1999, 2, 30, "March 02,1999"},
    {"00/10/99 ", 1999, 1999, 0, 10, "December 10,1998"},
    // A line without the date layout still gives numbers: 0 where a part has no digits.
    {"Log Opened", 1999, 1900, 0, 0, ""},
    {"", 2024, 2000, 0, 0, "November 30,1999"},
    {"7/x/24 ", 2024, 2024, 7, 0, "June 30,2024"},
    // atoi's leading blanks and signs; the year text ends at the first space, even a leading one.
    {" 3/+4/05 tail", 2024, 2005, 3, 4, "March 04,2005"},
    {"3/ 4/ 05 tail", 2024, 2000, 3, 4, "March 04,2000"},
    // No space after the year: the rest of the line is the year text.
    {"6/7/2010", 2024, 2010, 6, 7, "June 07,2010"},
    // A year after the reference year keeps the same century rule.
    {"6/7/2030 ", 2025, 2030, 6, 7, "June 07,2030"},
};

TEST(LogDateTest, ParsesFirstLineAndFormatsDate) {
  for (const DateCase& c : kDateCases) {
    const LogDate date = ParseLogDate(c.firstLine, c.referenceYear);
    EXPECT_EQ(date.year, c.year) << '"' << c.firstLine << "\" V " << c.referenceYear;
    EXPECT_EQ(date.month, c.month) << c.firstLine;
    EXPECT_EQ(date.day, c.day) << c.firstLine;
    EXPECT_EQ(FormatLogDate(date), c.text) << c.firstLine;
  }
}

TEST(LogDateTest, YearRuleExamples) {
  struct {
    int y, reference, year;
  } cases[] = {{98, 1999, 1998}, {1998, 1999, 1998}, {99, 2000, 1999}, {0, 2000, 2000},
               {0, 1999, 1900},  {25, 1999, 1925},   {-5, 2000, 1995}};
  for (const auto& c : cases) {
    EXPECT_EQ(CompleteYear(c.y, c.reference), c.year) << c.y << " " << c.reference;
  }
}

TEST(LogDateTest, HugeNumbersSaturateInsteadOfOverflowing) {
  const LogDate date = ParseLogDate("99999999999/99999999999/99999999999 ", 2000);
  EXPECT_EQ(date.month, INT_MAX);
  EXPECT_EQ(date.day, INT_MAX);
  // Whatever text comes out, formatting must stay defined (the sanitizer build checks it).
  FormatLogDate(date);
  FormatLogDate(LogDate{INT_MAX, INT_MIN, INT_MIN});
}

}  // namespace
