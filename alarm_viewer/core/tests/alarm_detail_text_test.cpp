// What the tooltip and the alarm box show of a line: every field, and at most the limit's
// characters of a longer line with the count of those left out.

#include "alarm_viewer/core/alarm_detail_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kLine = "05/04/98 10:00:00 NODE1   Port 3 down on the far side\tFRAD1";

TEST(AlarmDetailTextTest, ShowsEveryFieldOfAShortLineWhole) {
  const AlarmRecord record = SplitAlarmLine(kLine);
  EXPECT_EQ(AlarmDetailText(record),
            "Time:    10:00:00\nUnit:    NODE1\nAlarm:   Port 3 down on the far side\n"
            "Element: FRAD1");
  EXPECT_EQ(AlarmToolTipText(record), "Port 3 down on the far side");
  EXPECT_EQ(LeftOutNote(record), "");
}

TEST(AlarmDetailTextTest, ALineBeyondTheLimitIsShownToTheLimitWithTheCountLeftOut) {
  const std::string line = "05/04/98 10:00:00 NODE1   " + std::string(70000, 'x') + "\tFRAD1";
  const AlarmRecord record = SplitAlarmLine(line);
  const std::string note =
      "[" + std::to_string(line.size() - kShownLineLimit) + " characters of the line not shown]";
  EXPECT_EQ(AlarmToolTipText(record), std::string(kShownLineLimit - 26, 'x') + "\n" + note);
  const std::string detail = AlarmDetailText(record);
  EXPECT_NE(detail.find("Element: \n" + note), std::string::npos);
  EXPECT_EQ(detail.size(), std::string("Time:    10:00:00\nUnit:    NODE1\nAlarm:   ").size() +
                               (kShownLineLimit - 26) + std::string("\nElement: \n").size() +
                               note.size());
  // A line exactly at the limit is whole.
  EXPECT_EQ(LeftOutNote(SplitAlarmLine(line.substr(0, kShownLineLimit))), "");
}

}  // namespace
