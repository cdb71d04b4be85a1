// A day read by several threads at once keeps exactly what a read on one thread keeps: the same
// lines in the same order in every category, the same date, whatever falls on the stretches'
// edges; and a file that is shorter or longer than its length at the start is read as it is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_day_reader.h"
#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_read_plan.h"
#include "alarm_viewer/core/testing/recording_display.h"

namespace {

// Everything a read leaves behind that the tests compare. The lines are copied into strings, so a
// result outlives the ViewerState it was taken from, and the defaulted comparison makes one
// EXPECT_EQ cover every category, the date and the year.
struct ReadResult {
  std::vector<std::vector<std::string>> categories;  // each category's lines, in order
  std::string dateText;
  int referenceYear = 0;
  bool operator==(const ReadResult&) const = default;
};

ReadResult ResultOf(const ViewerState& state) {
  ReadResult result;
  for (std::size_t slot = 0; slot < kAlarmCategoryCount; ++slot) {
    const auto category = static_cast<AlarmCategory>(slot);
    // A category without lines still gets its empty list, so the index in `categories` stays the
    // category's slot.
    auto& lines = result.categories.emplace_back();
    for (std::size_t i = 0; i < state.store.Count(category); ++i) {
      lines.emplace_back(state.store.Line(category, i));
    }
  }
  result.dateText = state.read.dateText;
  result.referenceYear = state.read.referenceYear;
  return result;
}

// Reads a text held in memory into a fresh state. The year and the date text start from fixed
// values, so a read that leaves them alone differs visibly from one that sets them.
ReadResult ReadContents(const std::string& contents, std::size_t block, std::size_t threads,
                        const std::string& unitFilter = "") {
  ViewerState state;
  state.unitFilter = unitFilter;
  state.read.referenceYear = 1999;
  state.read.dateText = "unchanged";
  ReadLogContents(state, contents, block, threads);
  return ResultOf(state);
}

// A day of `lines` alarms after an opening marker. Units, texts and line ends repeat with periods
// of 3, 5 and 4, so the combinations vary along the day; `firstSecond` shifts the seconds to tell
// one day from another.
std::string Day(int lines, int firstSecond = 0) {
  std::string day = "05/04/98 00:00:01 Log Opened\r\n";
  static const char* const kTexts[] = {"Port 3 down", "PU LU01 lost", "DLCI 16 inactive",
                                       "Port 1 DLCI 2", "Link up"};
  for (int i = 0; i < lines; ++i) {
    day += AlarmLine("10:00:" + std::to_string((firstSecond + i) % 60), i % 3 ? "NODE1" : "BR2",
                     kTexts[i % 5]);
    day += i % 4 ? "\r\n" : "\n";
  }
  return day;
}

TEST(DayReaderTest, ThreadsKeepWhatOneThreadKeeps) {
  const std::string longLine = AlarmLine("10:00:00", "NODE1", "Port " + std::string(5000, 'x'));
  struct Case {
    const char* what;
    std::string contents;
  };
  const Case cases[] = {
      {"a day", Day(400)},
      {"no line end at the end", Day(300) + AlarmLine("10:00:00", "NODE1", "DLCI 9")},
      {"only line ends", std::string(97, '\n')},
      {"CR LF pairs and lone CRs", std::string(50, '\r') + "\r\n\r\r\n" + Day(50) + "\r"},
      {"a line longer than every stretch", Day(20) + longLine + "\r\n" + Day(20) + longLine},
      {"no line end at all", longLine},
      {"markers throughout", Day(30) + Day(30) + "Log Opened\n" + Day(30)},
      {"the marker not first", AlarmLine("10:00:00", "NODE1", "Port 1") + "\n" + Day(40)},
      {"one byte", "x"},
  };
  for (const Case& c : cases) {
    // No filter, a unit of the data in lower case, and a unit that no line has.
    for (const std::string filter : {"", "node1", "nobody"}) {
      const ReadResult alone = ReadContents(c.contents, 4096, 1, filter);
      for (std::size_t threads : {2, 3, 5, 8, 64}) {
        // A block of 7 bytes is shorter than an alarm line's date, so a line's pieces must be
        // joined across many blocks; 4096 holds many lines at once.
        for (std::size_t block : {std::size_t{7}, std::size_t{4096}}) {
          EXPECT_EQ(ReadContents(c.contents, block, threads, filter), alone)
              << c.what << ", filter \"" << filter << "\", " << threads << " threads, block "
              << block;
        }
      }
    }
  }
}

// Every cut of a short text among two and three threads: the edge falls on each byte once.
TEST(DayReaderTest, EveryEdgeOfAStretch) {
  const std::string contents = "05/04/98 00:00:01 Log Opened\r\n" +
                               AlarmLine("10:00:00", "NODE1", "Port 1") + "\r\n\n" +
                               AlarmLine("10:00:01", "NODE2", "DLCI 2") + "\r\r\nLog Opened\n" +
                               AlarmLine("10:00:02", "NODE1", "PU 3");
  const ReadResult alone = ReadContents(contents, 4096, 1);
  for (std::size_t length = 0; length <= contents.size(); ++length) {
    const std::string cut = contents.substr(0, length);
    // The expectation is read anew for each cut, since a cut changes the last line: one between CR
    // and LF, for instance, leaves a CR without its LF.
    const ReadResult expected = ReadContents(cut, 4096, 1);
    for (std::size_t threads : {2, 3}) {
      EXPECT_EQ(ReadContents(cut, 1, threads), expected) << length << " bytes, " << threads;
    }
  }
  // The comparisons above only set the reader against itself; these two figures are fixed by hand.
  // The four lines are Port 1, the empty one, DLCI 2 and PU 3, without the two markers.
  EXPECT_EQ(alone.categories[0].size(), 4u);
  EXPECT_EQ(alone.dateText, "May 04,1998");
}

TEST(DayReaderTest, AFileShorterOrLongerThanItsLengthAtTheStartIsReadAsItIs) {
  const std::string day = Day(2000);
  // The first two lengths are too small, so the last stretch has to run on past the known end. The
  // third is twice the file: with two threads the second stretch starts just where the bytes stop,
  // and with four the last one starts beyond them.
  for (const std::size_t known : {day.size() / 3, day.size() / 2 + 5, day.size() * 2}) {
    for (std::size_t threads : {1, 2, 4}) {
      // The bytes the file holds when the threads read it, unlike its length at the start.
      MemoryDayBytes file(day);
      ViewerState state;
      // The date text is not preset as in ReadContents; the results can still agree because the
      // day's opening marker sets it.
      state.read.referenceYear = 1999;
      ReadDayInto(state, file, 512, ReadChunkStarts(known, threads, 1), known);
      EXPECT_EQ(ResultOf(state), ReadContents(day, 4096, 1)) << known << ", " << threads;
    }
  }
}

TEST(DayReaderTest, ReadPlan) {
  constexpr std::size_t MB = std::size_t{1} << 20;
  struct Case {
    std::size_t size, processors, threads;
  };
  // The figures fit one thread for each whole 4 MB, held to the processors and to 8, and never
  // below one: 20 MB gives 5, 88 MB on 15 processors stops at 8, and 0 processors still gives 1.
  const Case counts[] = {
      {0, 8, 1},       {8 * MB - 1, 8, 1}, {8 * MB, 8, 2},  {88 * MB, 15, 8},
      {88 * MB, 2, 2}, {88 * MB, 1, 1},    {88 * MB, 0, 1}, {20 * MB, 15, 5},
  };
  for (const Case& c : counts) {
    EXPECT_EQ(ReadThreadCount(c.size, c.processors), c.threads) << c.size << ", " << c.processors;
  }
  EXPECT_EQ(ReadChunkStarts(0, 4, 1), std::vector<std::size_t>{0});
  // A stretch is the size divided by the threads, rounded up to a multiple of the last argument:
  // 10 over 3 gives 4, and 9 MB over 2 in steps of 2 MB gives 6 MB. Starts at or past the end are
  // dropped, so 2 bytes for 5 threads give two stretches.
  EXPECT_EQ(ReadChunkStarts(10, 3, 1), (std::vector<std::size_t>{0, 4, 8}));
  EXPECT_EQ(ReadChunkStarts(2, 5, 1), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(ReadChunkStarts(9 * MB, 2, 2 * MB), (std::vector<std::size_t>{0, 6 * MB}));
  EXPECT_EQ(ReadChunkStarts(3 * MB, 4, 2 * MB), (std::vector<std::size_t>{0, 2 * MB}));
  EXPECT_GE(UsableProcessors(), 1u);
}

// A real file long enough to be read by several threads (where the machine has the processors).
TEST(DayReaderTest, ALargeFileReadsAsItsContents) {
  kt_testing::TempDirectory dir;
  std::string day;
  // Each part starts at another second, so parts put together in the wrong order would not compare
  // equal.
  for (int part = 0; part < 6; ++part) day += Day(20000, part) + "Log Opened\r\n";
  while (day.size() < 3 * kMinimumReadChunk) day += Day(20000, 7);
  WriteFile(Slashed(dir) + "log", day);
  for (const std::string filter : {"", "Br2"}) {
    ViewerState state;
    state.unitFilter = filter;
    state.read.referenceYear = 1999;
    state.read.dateText = "unchanged";
    ASSERT_TRUE(ReadLogFile(state, Slashed(dir) + "log"));
    EXPECT_EQ(ResultOf(state), ReadContents(day, kAlarmLogReadBlock, 1, filter)) << filter;
  }
}

}  // namespace
