/*
 * Checks the sample logs from both ends: the counts and bytes that WriteSampleLogs yields, and
 * what the alarm viewer's own reader makes of the files. The first two tests call the function
 * directly, with a fixed date so that file names and day headings are known beforehand. The last
 * one runs the built program as a child process, then loads its file through the viewer's full
 * read with matching settings. Files go to temporary directories, one for each run whose output is
 * compared.
 */
#include "tools/sample_logs/alarm_sample_logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/testing/recording_display.h"
#include "testing/child_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace {

using kt_testing::ReadTextFile;
using kt_testing::RunProgram;
using kt_testing::TempDirectory;

// The date is a Friday, so the seven files straddle a week boundary. lines and onlyWeekday keep
// their defaults, which means a drawn number of alarms and all seven days.
SampleLogOptions WeekOptions(const std::string& directory, std::uint64_t seed) {
  SampleLogOptions options;
  options.logDirectory = directory;
  options.seed = seed;
  options.year = 2026;  // Friday 18 December
  options.month = 12;
  options.day = 18;
  return options;
}

// EXPECT_TRUE is used because the fatal ASSERT macros need a function returning void. After a
// failure the caller still gets the vector, so it has to check the size before indexing.
std::vector<SampleDayCounts> Write(const SampleLogOptions& options) {
  std::vector<SampleDayCounts> days;
  std::string error;
  EXPECT_TRUE(WriteSampleLogs(options, days, error)) << error;
  return days;
}

TEST(SampleLogsTest, ReadLogFindsEveryCategoryOfTheWeekAsWritten) {
  TempDirectory directory;
  const std::vector<SampleDayCounts> days = Write(WeekOptions(directory.Path(), 7));
  ASSERT_EQ(days.size(), 7u);
  const char* const kFiles[] = {"Kestrix.SUN", "Kestrix.MON", "Kestrix.TUE", "Kestrix.WED",
                                "Kestrix.THU", "Kestrix.FRI", "Kestrix.SAT"};
  // Listed from Sunday like the files. Counting back from Friday the 18th, Sunday is the 13th, but
  // the latest Saturday is the 12th, so the last entry is the oldest day.
  const char* const kDates[] = {"December 13,2026", "December 14,2026", "December 15,2026",
                                "December 16,2026", "December 17,2026", "December 18,2026",
                                "December 12,2026"};
  for (int weekday = 0; weekday < 7; ++weekday) {
    const SampleDayCounts& day = days[weekday];
    SCOPED_TRACE(day.path);
    EXPECT_EQ(day.path, directory.File(kFiles[weekday]));
    ViewerState state;
    state.read.referenceYear = 2026;
    ASSERT_TRUE(ReadLogFile(state, day.path));
    EXPECT_EQ(state.read.dateText, kDates[weekday]);
    const AlarmCategoryStore& store = state.store;
    // The options leave lines at 0, so the number is drawn for each day; 300 is the lower bound
    // the program's help text gives.
    EXPECT_GE(day.alarms, 300);
    EXPECT_EQ(store.Count(AlarmCategory::All), static_cast<std::size_t>(day.alarms));
    EXPECT_EQ(store.Count(AlarmCategory::Port), static_cast<std::size_t>(day.port));
    EXPECT_EQ(store.Count(AlarmCategory::PU), static_cast<std::size_t>(day.pu));
    EXPECT_EQ(store.Count(AlarmCategory::DLCI), static_cast<std::size_t>(day.dlci));
    EXPECT_EQ(store.Count(AlarmCategory::PortPU), static_cast<std::size_t>(day.portPu));
    EXPECT_EQ(store.Count(AlarmCategory::PortDLCI), static_cast<std::size_t>(day.portDlci));
    EXPECT_EQ(store.Count(AlarmCategory::PUDLCI), static_cast<std::size_t>(day.puDlci));
    EXPECT_EQ(store.Count(AlarmCategory::PortPUDLCI), static_cast<std::size_t>(day.portPuDlci));
    EXPECT_GT(day.port, 0);
    // portDlci counts alarms with either keyword, so an overlap shows as port + dlci > portDlci,
    // rearranged here. With 40 Port, 30 DLCI and 10 holding both, portDlci is 60 and 30 > 20
    // holds; with no overlap it would be 70, and 30 > 30 fails.
    EXPECT_GT(day.dlci, day.portDlci - day.port);  // some alarms hold both Port and DLCI
    EXPECT_GT(day.alarms, day.portPuDlci);         // and some none of the keywords

    // Lines both shorter and longer than 64 bytes, of the sample store's units.
    std::size_t shorter = 0, longer = 0;
    for (std::size_t i = 0; i < store.Count(AlarmCategory::All); ++i) {
      const std::string_view line = store.Line(AlarmCategory::All, i);
      (line.size() < 64 ? shorter : longer) += 1;
      // The unit name starts at offset 18 and is looked for in eight characters, just enough for
      // "BRANCH7 ". The blank in each prefix ends the name, so "NODE1 " would not accept a unit
      // called NODE10.
      const std::string unit(line.substr(18, 8));
      EXPECT_TRUE(unit.starts_with("NODE1 ") || unit.starts_with("NODE2 ") ||
                  unit.starts_with("NODE3 ") || unit.starts_with("BRANCH7 ") ||
                  unit.starts_with("HQ "))
          << line;
    }
    // Both counters must move on every day, so each file by itself exercises short and long lines.
    EXPECT_GT(shorter, 0u);
    EXPECT_GT(longer, 0u);
  }
}

// Two runs share seed 11 and a third uses 12, all for the same date, so any difference in the
// third comes from the seed alone.
TEST(SampleLogsTest, TheSeedFixesTheBytes) {
  TempDirectory first, second, third;
  Write(WeekOptions(first.Path(), 11));
  Write(WeekOptions(second.Path(), 11));
  Write(WeekOptions(third.Path(), 12));
  for (const char* name : {"Kestrix.SUN", "Kestrix.WED", "Kestrix.SAT"}) {
    const std::string bytes = ReadTextFile(first.File(name));
    // Without this check, two empty or unreadable files could pass as equal.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadTextFile(second.File(name))) << name;
    EXPECT_NE(bytes, ReadTextFile(third.File(name))) << name;
  }
}

// Monday before Friday 18 December is the 14th, the date expected from the viewer below. "Mon"
// also covers the case folding of --day.
TEST(SampleLogsTest, ProgramWritesOneDayOfTheGivenSizeUnderTheInstallationDirectory) {
  TempDirectory install;
  const auto written =
      RunProgram({KT_SAMPLE_LOGS_PATH, "--install-dir", install.Path(), "--base", "Nightly",
                  "--date", "2026-12-18", "--day", "Mon", "--lines", "5000"},
                 {});
  ASSERT_EQ(written.exitStatus, 0) << written.err;
  const std::string path = install.File("kestrix/Nightly.MON");
  EXPECT_NE(written.out.find(path + ": 5000 alarms"), std::string::npos) << written.out;
  // Counts the directory's entries: --day must leave a single file, not a week of them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.File("kestrix")),
                          std::filesystem::directory_iterator()),
            1);
  // The viewer's whole read finds it where the settings put it.
  FixedSettings settings;
  settings.installDirectory = install.Path() + "/";
  settings.baseName = "Nightly";
  RecordingDisplay display;
  ViewerState state;
  // Day 1 is Monday, matching the .MON file just written.
  state.read.currentDay = 1;
  state.read.referenceYear = 2026;
  ReadLog(state, settings, display);
  EXPECT_EQ(state.read.fileName, path);
  EXPECT_EQ(display.countLabel, "5000  Alarms");
  EXPECT_EQ(display.dateLabel, "December 14,2026");

  // Each command line fails a different check in main before anything is written: a weekday too
  // short to match, a date from which sscanf reads no number, and no directory at all.
  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{KT_SAMPLE_LOGS_PATH, "--log-dir", install.Path(), "--day", "x"},
        {KT_SAMPLE_LOGS_PATH, "--log-dir", install.Path(), "--date", "tomorrow"},
        {KT_SAMPLE_LOGS_PATH}}) {
    EXPECT_EQ(RunProgram(refused, {}).exitStatus, 2) << refused.back();
  }
}

}  // namespace
