#include "alarm_viewer/core/alarm_log_path.h"

#include <gtest/gtest.h>

#include "alarm_viewer/core/weekday_table.h"

namespace {

struct PathCase {
  const char* installDirectory;
  const char* baseName;
  int weekday;
  const char* path;
};

const PathCase kPathCases[] = {
    {"/opt/app/", "Kestrix", 1, "/opt/app/kestrix/Kestrix.MON"},
    {"/opt/app/", "Kestrix", 0, "/opt/app/kestrix/Kestrix.SUN"},
    {"/opt/app/", "Kestrix", 6, "/opt/app/kestrix/Kestrix.SAT"},
    // No separator is inserted after a directory that lacks one.
    {"/opt/app", "Kestrix", 3, "/opt/appkestrix/Kestrix.WED"},
    // A failed directory request leaves a path relative to the current directory.
    {"", "Kestrix", 4, "kestrix/Kestrix.THU"},
    {"/d/", "Alarms", 5, "/d/kestrix/Alarms.FRI"},
    // The base name is cut to 20 characters.
    {"/d/", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, "/d/kestrix/ABCDEFGHIJKLMNOPQRST.TUE"},
    {"/d/", "ABCDEFGHIJKLMNOPQRST", 2, "/d/kestrix/ABCDEFGHIJKLMNOPQRST.TUE"},
};

TEST(AlarmLogPathTest, BuildsPathFromDirectoryBaseNameAndWeekday) {
  for (const PathCase& c : kPathCases) {
    EXPECT_EQ(AlarmLogPath(c.installDirectory, c.baseName, c.weekday), c.path)
        << c.installDirectory << " " << c.baseName << " " << c.weekday;
  }
}

TEST(AlarmLogPathTest, WeekdayTableFollowsTmWdayNumbering) {
  const char* extensions[] = {".SUN", ".MON", ".TUE", ".WED", ".THU", ".FRI", ".SAT"};
  const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                         "Thursday", "Friday", "Saturday"};
  for (int day = 0; day < kWeekdayCount; ++day) {
    EXPECT_EQ(WeekdayEntry(day).extension, extensions[day]) << day;
    EXPECT_EQ(WeekdayEntry(day).name, names[day]) << day;
  }
  // A stray index never reads outside the table.
  EXPECT_EQ(WeekdayEntry(7).extension, ".SUN");
  EXPECT_EQ(WeekdayEntry(-1).extension, ".SAT");
}

}  // namespace
