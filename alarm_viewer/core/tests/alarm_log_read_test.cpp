/*
 * Runs the whole read of a weekday's log, from the settings requests to the display, and checks
 * the viewer state and a display that records what it is told. Tests write a day file at the path
 * AlarmLogPath gives and then call Read, SelectDay or StartViewer. Rows, labels and scroll
 * position are checked on the display; category counts, file outcome and reference year on the
 * state. The state lasts through a test, so a second Read acts as a refresh and shows what is
 * replaced and what carries over.
 */
#include "alarm_viewer/core/alarm_log_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/testing/recording_display.h"
#include "runtime/testing/log_capture.h"

namespace {

// Weekdays count from Sunday as 0, as in tm_wday, so 1 selects the .MON file.
constexpr int kMonday = 1;

// Gives each test an empty install directory, with Monday as the current day and 1999 as the year
// that completes two-digit years. A test that writes no day file therefore starts from a missing
// one.
class ReadLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings.installDirectory = Slashed(m_dir);
    m_state.read.currentDay = kMonday;
    m_state.read.referenceYear = 1999;
  }
  // The base name has to equal the one m_settings answers with by default, or Read would look for
  // a different file than the one the test wrote.
  std::string DayFile(int day = kMonday) const {
    return AlarmLogPath(Slashed(m_dir), "Kestrix", day);
  }
  void Read() { ReadLog(m_state, m_settings, m_display); }

  kt_testing::TempDirectory m_dir;
  FixedSettings m_settings;
  RecordingDisplay m_display;
  ViewerState m_state;
};

TEST_F(ReadLogTest, ReadsRecordsDateAndLabels) {
  const std::string port = AlarmLine("10:00:01", "NODE1", "Port 3 down", "FRAD1 port 3");
  const std::string dlci = AlarmLine("10:00:02", "NODE2", "DLCI 16 inactive");
  const std::string plain = AlarmLine("10:00:03", "NODE1", "Link up");
  // Mixes CRLF, a bare LF, a second marker in the middle, an empty line and a last line without a
  // line end.
  WriteFile(DayFile(), "05/04/98 09:00:00 Log Opened\r\n" + port + "\r\n" + dlci +
                           "\n05/04/98 12:00:00 Log Opened\r\n\r\n" + plain);
  Read();

  EXPECT_EQ(m_state.read.fileName, Slashed(m_dir) + "kestrix/Kestrix.MON");
  ASSERT_EQ(m_display.rows.size(), 4u);
  // Both markers are left out, while the empty line counts as a record of its own; that makes four
  // rows.
  EXPECT_EQ(m_display.RowLines(), (std::vector<std::string>{port, dlci, "", plain}));
  EXPECT_EQ(m_display.rows[0].time, "10:00:01");
  EXPECT_EQ(m_display.rows[0].unit, "NODE1");
  EXPECT_EQ(m_display.rows[0].text, "Port 3 down");
  EXPECT_EQ(m_display.rows[0].element, "FRAD1 port 3");
  EXPECT_EQ(m_display.countLabel, "4  Alarms");
  EXPECT_EQ(m_display.dateLabel, "May 04,1998");
  // The year found in the file replaces the 1999 set by the fixture and becomes the reference for
  // the next read.
  EXPECT_EQ(m_state.read.referenceYear, 1998);
  EXPECT_FALSE(m_display.scrollBarVisible);
  EXPECT_EQ(m_state.store.Count(AlarmCategory::Port), 1u);
  // A combined category holds the lines of either kind, here the Port line and the DLCI line.
  EXPECT_EQ(m_state.store.Count(AlarmCategory::PortDLCI), 2u);
  // The directory is asked for before the wait cursor, the base name under it.
  EXPECT_EQ(m_settings.order, "dir base ");
  EXPECT_EQ(m_display.calls.front(), "day 1");
  EXPECT_EQ(m_display.calls[1], "wait on");
  EXPECT_EQ(m_display.calls.back(), "wait off");
  // Zero means that each "wait on" was matched by a "wait off".
  EXPECT_EQ(m_display.waitDepth, 0);
}

TEST_F(ReadLogTest, FirstLineThatIsAnAlarmGivesTheDateAndARecord) {
  // The date has one-digit month and day but a four-digit year. It still fills 8 characters, so
  // the time starts at column 9 as usual.
  const std::string first = "1/2/2001 10:00:01 NODE1   PU LINK2 inactive\tLINK2";
  WriteFile(DayFile(), first + "\r\n");
  Read();
  EXPECT_EQ(m_display.RowLines(), std::vector<std::string>{first});
  EXPECT_EQ(m_display.dateLabel, "January 02,2001");
  EXPECT_EQ(m_state.store.Count(AlarmCategory::PU), 1u);
}

TEST_F(ReadLogTest, MissingAndEmptyFilesKeepTheDate) {
  WriteFile(DayFile(), "05/04/98 09:00:00 Log Opened\r\n" + AlarmLine("10:00:00", "A", "x"));
  Read();
  ASSERT_EQ(m_display.dateLabel, "May 04,1998");

  // A null pointer stands for a missing file and "" for an empty one. The cast gives both list
  // elements the same type, without which the loop would not compile.
  for (const char* content : {static_cast<const char*>(nullptr), ""}) {
    std::filesystem::remove(DayFile());
    if (content) WriteFile(DayFile(), content);
    // Puts a stale row and a visible scroll bar on the display, so that the checks below show that
    // the read itself clears them.
    m_display.rows.push_back({});
    m_display.scrollBarVisible = true;
    Read();
    EXPECT_TRUE(m_display.rows.empty()) << (content ? "empty" : "missing");
    EXPECT_FALSE(m_display.scrollBarVisible);
    EXPECT_EQ(m_display.countLabel, "0  Alarms");
    // Neither file holds a date, so the label of the earlier read stays.
    EXPECT_EQ(m_display.dateLabel, "May 04,1998");
    EXPECT_EQ(m_state.store.Count(AlarmCategory::All), 0u);
    EXPECT_EQ(m_state.read.fileName, DayFile());
    EXPECT_EQ(m_display.waitDepth, 0);
  }
}

// What stands at the day's path but is not a regular file is never read, not even waited on (a
// FIFO without a writer would block the open for good, /dev/zero never ends): the read ends as for
// a missing file, and the outcome and the diagnostic log say why.
TEST_F(ReadLogTest, WhatIsNotARegularFileIsRefusedLikeAMissingFileAndSaysWhy) {
  // Has to exist before the reads whose messages are looked up below.
  LogCapture log;
  WriteFile(DayFile(), "05/04/98 09:00:00 Log Opened\r\n" + AlarmLine("10:00:00", "A", "x"));
  Read();
  ASSERT_EQ(m_display.dateLabel, "May 04,1998");
  EXPECT_EQ(m_state.read.fileOutcome.refusal, platform::FileRefusal::kNone);
  // Each case names what to put at the day's path, how to make it, and the refusal and reason
  // expected. The missing case makes nothing, as the loop has already cleared the path.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    platform::FileRefusal refusal;
    const char* reason;
  } cases[] = {
      {"missing", [](const std::string&) {}, platform::FileRefusal::kMissing, "missing"},
      {"a FIFO without a writer",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       platform::FileRefusal::kNotRegular, "not a regular file (a FIFO)"},
      {"a link to /dev/zero",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       platform::FileRefusal::kNotRegular, "not a regular file (a character device)"},
      {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
       platform::FileRefusal::kNotRegular, "not a regular file (a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears whatever the case before left, be it a file, a FIFO or a directory. For the symbolic
    // link only the link goes, not /dev/zero.
    std::filesystem::remove_all(DayFile());
    c.make(DayFile());
    m_display.rows.push_back({});
    m_display.scrollBarVisible = true;
    Read();
    EXPECT_TRUE(m_display.rows.empty());
    EXPECT_FALSE(m_display.scrollBarVisible);
    EXPECT_EQ(m_display.countLabel, "0  Alarms");
    EXPECT_EQ(m_display.dateLabel, "May 04,1998");
    EXPECT_EQ(m_display.waitDepth, 0);
    EXPECT_EQ(m_state.read.fileOutcome.refusal, c.refusal);
    const std::string reason = DayFile() + ": " + c.reason;
    EXPECT_EQ(m_state.read.fileOutcome.reason, reason);
    const std::vector<std::string> lines = log.Messages();
    const bool logged =
        std::find(lines.begin(), lines.end(), "alarm log refused: " + reason) != lines.end();
    // A missing file is an ordinary event and is not logged; the other refusals are. The captured
    // messages pile up over the cases, but the reasons differ, so an earlier message cannot
    // satisfy a later case.
    EXPECT_EQ(logged, c.refusal != platform::FileRefusal::kMissing);
  }
}

// A file whose reads fail part of the way: what was read before the error is shown, and the
// outcome says that the day was cut short.
TEST_F(ReadLogTest, AReadErrorKeepsTheLinesBeforeItAndSaysSo) {
  // Claims 100 bytes more than it holds. A read that runs past the real bytes returns what there
  // is and marks the file as failed: with 80 bytes held, asking for 180 from offset 0 gives 80 and
  // a failure.
  class FailingFile : public platform::RegularFile {
   public:
    explicit FailingFile(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::uint64_t Size() const override { return m_bytes.size() + 100; }
    std::size_t ReadAt(char* into, std::uint64_t offset, std::size_t length) override {
      const std::size_t got =
          offset >= m_bytes.size() ? 0 : std::min(length, m_bytes.size() - offset);
      std::copy_n(m_bytes.data() + offset, got, into);
      if (got < length) m_failed = true;
      return got;
    }
    // Once set, the failure stays set, so it can be asked for after the last read.
    bool Failed() const override { return m_failed; }

   private:
    std::string m_bytes;
    bool m_failed = false;
  };
  class FailingFiles : public platform::RegularFileSource {
   public:
    // Reports a successful open for any path, so the refusal expected below can come only from the
    // failed read.
    std::unique_ptr<platform::RegularFile> Open(const std::string&, std::uint64_t,
                                                platform::FileOpenOutcome& outcome) override {
      outcome = {};
      return std::make_unique<FailingFile>(AlarmLine("10:00:00", "A", "first") + "\r\n" +
                                           AlarmLine("10:00:01", "A", "second") + "\r\n");
    }
  } files;
  ReadLog(m_state, m_settings, m_display, files);
  EXPECT_EQ(m_display.rows.size(), 2u);
  EXPECT_EQ(m_display.countLabel, "2  Alarms");
  EXPECT_EQ(m_state.read.fileOutcome.refusal, platform::FileRefusal::kUnreadable);
  // Searching backwards from position 0 matches only at the start, so this tests a prefix and
  // leaves the rest of the reason open.
  EXPECT_EQ(m_state.read.fileOutcome.reason.rfind(DayFile() + ": cannot be read", 0), 0u);
}

TEST_F(ReadLogTest, DayWithoutRecordsLeavesNoPageOfTheDayBefore) {
  std::string content;
  for (int i = 0; i < 100; ++i) content += AlarmLine("10:00:00", "N", "Port") + "\r\n";
  WriteFile(DayFile(), content);
  Read();
  // 100 records at 20 rows a page put the top of the last page at 80.
  ASSERT_EQ(m_display.thumb, 80);
  SelectDay(m_state, 5, 2024, m_settings, m_display);  // no file for Friday
  EXPECT_EQ(m_display.scrollMaximum, 0);
  EXPECT_EQ(m_display.thumb, 0);
  EXPECT_FALSE(m_display.scrollBarVisible);
  // A row change on the empty day must not bring back the 80 of the day before.
  OnListItemChanged(m_state, m_display);
  EXPECT_EQ(m_display.thumb, 0);
}

TEST_F(ReadLogTest, FileWithOnlyMarkersGivesNoRecord) {
  WriteFile(DayFile(), "05/04/98 09:00:00 Log Opened\r\n05/04/98 10:00:00 Log Opened\r\n");
  // Markers alone still set the date, though they add nothing to the list.
  Read();
  EXPECT_TRUE(m_display.rows.empty());
  EXPECT_FALSE(m_display.scrollBarVisible);
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  EXPECT_EQ(m_display.dateLabel, "May 04,1998");
}

TEST_F(ReadLogTest, ReferenceYearCarriesOverUntilADayIsChosen) {
  WriteFile(DayFile(), "05/04/98 09:00:00 Log Opened\r\n");
  Read();
  WriteFile(DayFile(), "01/01/00 09:00:00 Log Opened\r\n");
  Read();  // a refresh: 00 is completed against 1998
  EXPECT_EQ(m_state.read.referenceYear, 1900);
  // Year 00 came out as 1900, and for that the label is left empty.
  EXPECT_EQ(m_display.dateLabel, "");
  // Choosing a day replaces the carried reference year with 2024, so the same 00 now becomes 2000.
  SelectDay(m_state, kMonday, 2024, m_settings, m_display);
  EXPECT_EQ(m_display.dateLabel, "January 01,2000");
}

TEST_F(ReadLogTest, RefreshGivesTheSameLists) {
  std::string content = "05/04/98 09:00:00 Log Opened\r\n";
  const char* texts[] = {"Port 1", "PU 2", "DLCI 3", "CPU busy", "Port 4 DLCI 5", "none"};
  // 60 lines over six texts give 10 of each.
  for (int i = 0; i < 60; ++i) content += AlarmLine("10:00:00", "N1", texts[i % 6]) + "\r\n";
  WriteFile(DayFile(), content);
  const AlarmCategory categories[] = {AlarmCategory::All,    AlarmCategory::Port,
                                      AlarmCategory::PU,     AlarmCategory::DLCI,
                                      AlarmCategory::PortPU, AlarmCategory::PortDLCI,
                                      AlarmCategory::PUDLCI, AlarmCategory::PortPUDLCI};
  // Copies the lines into strings of their own, so the first listing can still be compared after
  // the second Read has refilled the store.
  auto snapshot = [this, &categories] {
    std::vector<std::vector<std::string>> lists;
    for (AlarmCategory category : categories) {
      lists.emplace_back();
      for (std::size_t i = 0; i < m_state.store.Count(category); ++i) {
        lists.back().emplace_back(m_state.store.Line(category, i));
      }
    }
    return lists;
  };
  Read();
  const auto once = snapshot();
  Read();
  // A refresh replaces the records; if it added to them, each list would have doubled.
  EXPECT_EQ(snapshot(), once);
  EXPECT_EQ(once[0].size(), 60u);
  // "Port 1" and "Port 4 DLCI 5" count, 10 lines each.
  EXPECT_EQ(once[1].size(), 20u);  // Port
  // All texts but "none" count, which makes 5 times 10. "CPU busy" is among them because it
  // contains "PU".
  EXPECT_EQ(once[7].size(), 50u);  // PortPUDLCI
}

TEST_F(ReadLogTest, UnitFilterAppliesWhileReading) {
  WriteFile(DayFile(), "05/04/98 09:00:00 Log Opened\r\n" +
                           AlarmLine("10:00:01", "NODE1", "Port 1") + "\r\n" +
                           AlarmLine("10:00:02", "NODE12", "Port 2") + "\r\n" +
                           AlarmLine("10:00:03", "node1", "DLCI 3") + "\r\n");
  // The filter ignores case but compares the whole unit: NODE1 and node1 pass, while NODE12 does
  // not, although it begins the same way.
  m_state.unitFilter = "Node1";
  Read();
  EXPECT_EQ(m_display.RowLines(),
            (std::vector<std::string>{AlarmLine("10:00:01", "NODE1", "Port 1"),
                                      AlarmLine("10:00:03", "node1", "DLCI 3")}));
  EXPECT_EQ(m_display.countLabel, "2  Alarms");
}

TEST_F(ReadLogTest, SettingsAreAskedOnEveryRead) {
  // Only a file under the other base name exists, so the first Read finds nothing and the second,
  // after the name changes, finds one alarm.
  WriteFile(AlarmLogPath(Slashed(m_dir), "Other", kMonday), AlarmLine("10:00:01", "A", "x"));
  Read();
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  m_settings.baseName = "Other";
  Read();
  EXPECT_EQ(m_display.countLabel, "1  Alarms");
  // Each of the two reads asks for the directory and for the base name.
  EXPECT_EQ(m_settings.requests, 4);
}

TEST_F(ReadLogTest, LargeDayOpensOnItsLastPage) {
  std::string content;
  for (int i = 0; i < 100; ++i) {
    content += AlarmLine("10:00:00", "N", "Port " + std::to_string(i)) + "\r\n";
  }
  WriteFile(DayFile(), content);
  Read();
  ASSERT_EQ(m_display.rows.size(), 20u);
  EXPECT_EQ(m_display.rows.front().text, "Port 80");
  EXPECT_EQ(m_display.rows.back().text, "Port 99");
  EXPECT_TRUE(m_display.scrollBarVisible);
  // The range ends at the top row of the last page, 100 - 20 = 80, not at the last record.
  EXPECT_EQ(m_display.scrollMaximum, 80);
  EXPECT_EQ(m_display.thumb, 80);
  EXPECT_EQ(m_display.countLabel, "100  Alarms");

  ScrollListPage(m_state, m_display, kScrollPageUp, 0);
  ScrollListPage(m_state, m_display, kScrollPageUp, 0);
  // Two pages up from 80 go to 60 and then to 40.
  EXPECT_EQ(m_display.rows.front().text, "Port 40");
  EXPECT_EQ(m_display.thumb, 40);
  // A click on a row after scrolling: the range stays, the thumb stays at t.
  OnListItemChanged(m_state, m_display);
  EXPECT_EQ(m_display.scrollMaximum, 80);
  EXPECT_EQ(m_display.thumb, 40);
  EXPECT_EQ(m_display.countLabel, "100  Alarms");

  // A day change puts the thumb on the last page, not at the top.
  SelectDay(m_state, kMonday, 2024, m_settings, m_display);
  EXPECT_EQ(m_display.thumb, 80);
  EXPECT_EQ(m_display.day, kMonday);
}

TEST_F(ReadLogTest, ReadAskedForDuringARequestRunsAfterwards) {
  WriteFile(DayFile(), AlarmLine("10:00:01", "A", "Port 1") + "\r\n");
  WriteFile(DayFile(3), AlarmLine("10:00:02", "B", "DLCI 2") + "\r\n");
  int nested = 0;
  // Runs inside the settings request, while the outer read is still under way. The counter lets
  // only the first request choose a day; otherwise each read would ask for another one.
  m_settings.duringRequest = [this, &nested] {
    // The operator picks Wednesday while the first request waits.
    if (nested++ == 0) SelectDay(m_state, 3, 2024, m_settings, m_display);
  };
  Read();
  EXPECT_EQ(nested, 2);  // the outer read and the one run after it
  // Only Wednesday's record is left: the postponed read replaces Monday's result instead of adding
  // to it.
  EXPECT_EQ(m_display.RowLines(), std::vector<std::string>{AlarmLine("10:00:02", "B", "DLCI 2")});
  EXPECT_EQ(m_state.store.Count(AlarmCategory::All), 1u);
  EXPECT_EQ(m_display.day, 3);
  EXPECT_EQ(m_display.waitDepth, 0);
  EXPECT_FALSE(m_state.reading);
}

TEST_F(ReadLogTest, StartUpTakesTodayAndTheUnitParameter) {
  // tm_year counts from 1900, and tm_wday 3 leads to the Wednesday file. The year 2024 is what
  // turns the marker's 00 into 2000.
  std::tm wednesday{};
  wednesday.tm_year = 2024 - 1900;
  wednesday.tm_wday = 3;
  WriteFile(DayFile(3), "01/01/00 09:00:00 Log Opened\r\n" + AlarmLine("10:00:01", "AB12", "x") +
                            "\r\n" + AlarmLine("10:00:02", "CD34", "y") + "\r\n");
  StartViewer(m_state, "AB12", wednesday, m_settings, m_display);
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow AB12 Only");
  EXPECT_EQ(m_display.day, 3);
  EXPECT_EQ(m_display.dateLabel, "January 01,2000");
  // CD34 is dropped, as the unit parameter already filters the first read.
  EXPECT_EQ(m_display.countLabel, "1  Alarms");
}

}  // namespace
