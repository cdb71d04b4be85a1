// The viewer's session without a window: the start-up read, the pager's worked numbers through the
// session's actions, the wheel, the day box, filters, the unit list, actions that arrive while a
// read waits for the network manager (a second read, a close, the unit list), the list's resize,
// the rows kept for copying, and the status line.

#include "alarm_viewer/core/viewer_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "alarm_viewer/core/testing/recording_display.h"

namespace {

// Weekdays count from Sunday as 0, as tm_wday does, so Wednesday is 3. LogPath and the day box's
// expected values use the same numbering.
constexpr int kWednesday = 3;

// Month and time of day stay zero from the initialiser, so the date is in January: weekday 3 gives
// 7 January 2026, a Wednesday. Day of month and weekday must agree, so pass only 0 to 6.
std::tm Today(int weekday) {
  std::tm today{};
  today.tm_year = 2026 - 1900;
  today.tm_mday = 4 + weekday;  // 4 January 2026 is a Sunday
  today.tm_wday = weekday;
  return today;
}

// "Port 000", "Alarm 001", ...: every third one a port alarm of unit NODE2, the others NODE1's.
std::string Numbered(int i) {
  // The number is padded to three digits, so Numbered(3) is "Port 003" and Numbered(80) is "Alarm
  // 080". Tests compare rows with this exact text to learn which record is at the top of the page.
  char text[32];
  std::snprintf(text, sizeof text, "%s %03d", i % 3 == 0 ? "Port" : "Alarm", i);
  return text;
}

// Builds a day file with n alarms after an opening line. That line is not counted as an alarm, but
// its date is what the date label shows as "May 04,1998". Of 30 alarms, 10 are port alarms of
// NODE2 (0, 3, ... 27) and 20 are NODE1's; of 100, 34 are port alarms.
std::string NumberedDay(int n) {
  std::string text = "05/04/98 00:00:00 Log Opened\r\n";
  for (int i = 0; i < n; ++i)
    text += AlarmLine("10:00:00", i % 3 == 0 ? "NODE2" : "NODE1", Numbered(i), "E") + "\r\n";
  return text;
}

// Runs a real session over day files in a temporary directory, with a display that records what it
// is told, a fake unit list and a clock that moves only when a test moves it. Hooks run inside the
// network manager's requests, so a test can act in the middle of a read without threads.
class ViewerSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings.installDirectory = Slashed(m_dir);
    m_session.SetDisplay(m_display);
    // The closer only counts, so a test can tell a close that was carried out from one that was
    // merely asked for.
    m_session.SetCloser([this] { ++m_closes; });
  }

  // The array is indexed by weekday with no range check, so weekday must be 0 (Sunday) to 6
  // (Saturday).
  std::string LogPath(int weekday) const {
    static const char* const kExtensions[] = {".SUN", ".MON", ".TUE", ".WED",
                                              ".THU", ".FRI", ".SAT"};
    return Slashed(m_dir) + "kestrix/Kestrix" + kExtensions[weekday];
  }
  void WriteDay(int weekday, int alarms) { WriteFile(LogPath(weekday), NumberedDay(alarms)); }
  std::string FirstText() const { return m_display.rows.empty() ? "" : m_display.rows[0].text; }

  // Units as a fake network manager lists them; a hook runs inside each request.
  bool ListUnit(std::int32_t cursor, std::int32_t* next, std::string* name) {
    // The hook runs before the cursor is checked, so it also runs for the request that finds the
    // list at its end: four units take five requests.
    if (duringUnitRequest) duringUnitRequest();
    // False ends the list and leaves next and name untouched. Otherwise next is the cursor for the
    // following request, here simply the next index.
    if (cursor >= static_cast<std::int32_t>(m_units.size())) return false;
    *name = m_units[static_cast<std::size_t>(cursor)];
    *next = cursor + 1;
    return true;
  }
  // Expects the listing to be accepted, so call it only when no read is under way; during a read
  // ListUnitNames returns false.
  std::vector<std::string> ListedUnits() {
    std::vector<std::string> names;
    EXPECT_TRUE(m_session.ListUnitNames([&](const std::string& name) {
      names.push_back(name);
      return true;
    }));
    return names;
  }

  kt_testing::TempDirectory m_dir;
  FixedSettings m_settings;
  RecordingDisplay m_display;
  // The order matters: UnitEntryToSelect returns a position in this list. The lower-case "hq"
  // shows that names arrive spelled as they were listed.
  std::vector<std::string> m_units = {"BRANCH7", "hq", "NODE1", "NODE2"};
  std::function<void()> duringUnitRequest;
  // The session's clock reads this value. It stands still unless a test advances it, which is why
  // most read times come out as exactly 0.00 s.
  std::chrono::steady_clock::time_point m_now{};
  // Declared after the settings, units and clock that it and its callbacks use, so those are
  // constructed before it and destroyed after it.
  ViewerSession m_session{m_settings,
                          [this](std::int32_t cursor, std::int32_t* next, std::string* name) {
                            return ListUnit(cursor, next, name);
                          },
                          [this] { return m_now; }};
  int m_closes = 0;
};

// The unit is matched without regard to case, so "node2" finds the records of NODE2, while the
// caption keeps the spelling it was given.
TEST_F(ViewerSessionTest, StartsWithTheUnitOfTheCommandLineOnTheLastPageOfToday) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("node2", Today(kWednesday));
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow node2 Only");
  EXPECT_EQ(m_session.Caption(), m_display.caption);
  // Alarms 0, 3, ... 27 belong to NODE2: 10 of the 30.
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  EXPECT_EQ(m_display.dateLabel, "May 04,1998");
  EXPECT_EQ(m_display.day, kWednesday);
  ASSERT_EQ(m_display.rows.size(), 10u);
  EXPECT_EQ(m_display.rows[0].unit, "NODE2");
  EXPECT_FALSE(m_session.Busy());
}

// A page holds 20 rows here, so with 100 alarms the last page starts at 100 - 20 = 80, which is
// also the largest thumb position. The steps check that each way of moving stops at both ends.
TEST_F(ViewerSessionTest, PagesAsTheWorkedNumbersSay) {
  WriteDay(kWednesday, 100);
  m_session.StartUp("", Today(kWednesday));
  EXPECT_TRUE(m_display.scrollBarVisible);
  EXPECT_EQ(m_display.thumb, 80);
  EXPECT_EQ(FirstText(), Numbered(80));
  m_session.ListItemChanged();
  EXPECT_EQ(m_display.scrollMaximum, 80);

  // A true result means the session handled the key itself; false leaves the key to the list.
  EXPECT_TRUE(m_session.ListKey(PagerKey::PageUp, -1));
  EXPECT_EQ(FirstText(), Numbered(60));
  // From 60, three page-ups reach 40, 20 and 0. The fourth, and the line-up after it, must stay at
  // 0.
  for (int i = 0; i < 4; ++i) m_session.Scroll(kScrollPageUp, 0);
  m_session.Scroll(kScrollLineUp, 0);
  EXPECT_EQ(FirstText(), Numbered(0));
  EXPECT_EQ(m_display.thumb, 0);
  // Dragging the thumb does not move the page; only the position where it is released does.
  m_session.Scroll(kScrollThumbTrack, 75);
  EXPECT_EQ(FirstText(), Numbered(0));
  m_session.Scroll(kScrollThumbPosition, 75);
  // From 75 a full page down would start at 95, past the last page, so it stops at 80. Releasing
  // the thumb at 95 below is held to 80 in the same way.
  EXPECT_TRUE(m_session.ListKey(PagerKey::PageDown, -1));
  EXPECT_EQ(FirstText(), Numbered(80));
  m_session.Scroll(kScrollThumbPosition, 95);
  EXPECT_EQ(m_display.thumb, 80);
  EXPECT_TRUE(m_session.ListKey(PagerKey::Home, -1));
  EXPECT_EQ(FirstText(), Numbered(0));
  EXPECT_TRUE(m_session.ListKey(PagerKey::End, -1));
  EXPECT_EQ(FirstText(), Numbered(80));
  EXPECT_FALSE(m_session.ListKey(PagerKey::Other, 3));

  // Up at the top row scrolls a line; Down inside the page leaves the list to move the selection.
  m_session.Scroll(kScrollThumbPosition, 40);
  EXPECT_TRUE(m_session.ListKey(PagerKey::Up, 0));
  EXPECT_EQ(FirstText(), Numbered(39));
  EXPECT_FALSE(m_session.ListKey(PagerKey::Down, 0));
  EXPECT_TRUE(m_session.ListKey(PagerKey::Down, 19));
  EXPECT_EQ(FirstText(), Numbered(40));
}

// A notch is 120 units and moves three lines, a positive value towards the start: 80 becomes 77,
// and 240 then takes it to 71.
TEST_F(ViewerSessionTest, AWheelNotchScrollsThreeLinesAndSmallStepsAddUp) {
  WriteDay(kWednesday, 100);
  m_session.StartUp("", Today(kWednesday));
  m_session.Wheel(120);
  EXPECT_EQ(m_display.thumb, 77);
  m_session.Wheel(240);
  EXPECT_EQ(FirstText(), Numbered(71));
  m_session.Wheel(-120);
  EXPECT_EQ(m_display.thumb, 74);
  // Seven steps of -15 add up to -105, short of a notch, so nothing moves. The eighth completes
  // -120 and scrolls three lines, from 74 to 77.
  for (int step = 0; step < 7; ++step) m_session.Wheel(-15);
  EXPECT_EQ(m_display.thumb, 74);
  m_session.Wheel(-15);
  EXPECT_EQ(m_display.thumb, 77);
}

TEST_F(ViewerSessionTest, AChosenDayIsReadAndShowsItsLastPage) {
  WriteDay(kWednesday, 5);
  WriteDay(kWednesday + 1, 50);
  m_session.StartUp("", Today(kWednesday));
  m_session.ChooseDay(kWednesday + 1, 2026);
  EXPECT_EQ(m_display.day, kWednesday + 1);
  EXPECT_EQ(m_display.countLabel, "50  Alarms");
  // 50 alarms less a page of 20 puts the first row of the last page at 30.
  EXPECT_EQ(FirstText(), Numbered(30));
  EXPECT_EQ(m_display.thumb, 30);
  EXPECT_EQ(m_display.scrollMaximum, 30);
}

// Wednesday has no file here. Thursday's read, with 50 alarms, is under way when Friday, with 20,
// is chosen, so the final count tells which day was read last.
TEST_F(ViewerSessionTest, ADayChosenWhileAReadWaitsIsReadAfterItAndStaysInTheDayBox) {
  WriteDay(kWednesday + 1, 50);
  WriteDay(kWednesday + 2, 20);
  m_session.StartUp("", Today(kWednesday));
  m_settings.duringRequest = [&] {
    m_settings.duringRequest = nullptr;
    EXPECT_TRUE(m_session.Busy());
    m_session.ChooseDay(kWednesday + 2, 2026);
  };
  m_session.ChooseDay(kWednesday + 1, 2026);
  EXPECT_EQ(m_display.countLabel, "20  Alarms");
  EXPECT_EQ(m_display.day, kWednesday + 2);
  EXPECT_EQ(m_session.State().read.currentDay, kWednesday + 2);
  // Each wait cursor that was begun must also have been ended, over the first read and the one
  // that was put off.
  EXPECT_EQ(m_display.waitDepth, 0);
}

TEST_F(ViewerSessionTest, ClearFiltersReadsEveryUnitAgain) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("NODE2", Today(kWednesday));
  // Set without applying it, as in a dialog. ClearFilters has to drop this flag as well as the
  // unit, or the caption would not say that all alarms are shown.
  m_session.Flags().dlci = true;
  m_session.ClearFilters();
  EXPECT_EQ(m_display.countLabel, "30  Alarms");
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow All Units");
}

TEST_F(ViewerSessionTest, TheLevelFilterShowsItsCategoryWithoutReading) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("", Today(kWednesday));
  // The file shrinks to 3 alarms behind the session's back. Had the filter read it again, only one
  // port alarm would be left instead of the 10 expected below.
  WriteDay(kWednesday, 3);
  const int requests = m_settings.requests;
  m_session.Flags().port = true;
  m_session.ApplyLevelFilter();
  EXPECT_EQ(m_settings.requests, requests);
  EXPECT_EQ(m_display.caption, "Port Alarms Only\r\nShow All Units");
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  for (const RecordingDisplay::Row& row : m_display.rows) EXPECT_EQ(row.text.substr(0, 4), "Port");
}

TEST_F(ViewerSessionTest, ACancelledLevelDialogKeepsThePageUntilTheNextScroll) {
  WriteDay(kWednesday, 100);
  m_session.StartUp("", Today(kWednesday));
  m_session.Flags().port = true;  // the clicks of a dialog that was then cancelled
  EXPECT_EQ(m_session.PageRecord(0)->text, Numbered(80));
  // The scroll is what takes up the changed flag. 34 of the 100 alarms are port alarms, so the
  // last page starts at the 15th of them, 14 * 3 = 42, and ends with 99. The scroll maximum
  // becomes 34 - 20 = 14.
  m_session.ListKey(PagerKey::PageDown, -1);
  ASSERT_EQ(m_display.rows.size(), 20u);
  EXPECT_EQ(FirstText(), "Port 042");
  EXPECT_EQ(m_session.PageRecord(19)->text, "Port 099");
  m_session.ListItemChanged();
  EXPECT_EQ(m_display.scrollMaximum, 14);
}

TEST_F(ViewerSessionTest, TheUnitListComesFromTheNetworkManagerAndSelectsTheFilterCaseBlind) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("node1", Today(kWednesday));
  const std::vector<std::string> names = ListedUnits();
  EXPECT_EQ(names, m_units);
  // "node1" matches "NODE1" at index 2. A list without the filtered unit gives -1, so nothing is
  // selected.
  EXPECT_EQ(m_session.UnitEntryToSelect(names), 2);
  EXPECT_EQ(m_session.UnitEntryToSelect({"hq"}), -1);

  // OK with nothing selected clears the filter and reads again, even for the same name.
  m_session.ChooseUnit("");
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow All Units");
  EXPECT_EQ(m_display.countLabel, "30  Alarms");
  const int requests = m_settings.requests;
  m_session.ChooseUnit("");
  EXPECT_GT(m_settings.requests, requests);
}

TEST_F(ViewerSessionTest, TheUnitListIsRefusedDuringAReadAndAReadAskedDuringItRunsAfterIt) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("NODE1", Today(kWednesday));
  // Starts as true so that the test also fails if the hook never runs.
  bool listedDuringRead = true;
  m_settings.duringRequest = [&] {
    m_settings.duringRequest = nullptr;
    listedDuringRead = m_session.ListUnitNames([](const std::string&) { return true; });
  };
  m_session.Refresh();
  EXPECT_FALSE(listedDuringRead);

  WriteDay(kWednesday, 60);
  // Refresh is called while the units are being listed. The count must still be the old 20
  // (NODE1's share of 30) inside the hook, and 40 of the new 60 once the listing has ended.
  duringUnitRequest = [&] {
    duringUnitRequest = nullptr;
    m_session.Refresh();
    EXPECT_EQ(m_display.countLabel, "20  Alarms");
  };
  EXPECT_EQ(ListedUnits(), m_units);
  EXPECT_EQ(m_display.countLabel, "40  Alarms");
  EXPECT_FALSE(m_session.Busy());
}

// The result tells whether a read was made. The unit already shown, in whatever case, gives false
// and no request to the settings.
TEST_F(ViewerSessionTest, ShowUnitReadsOnlyForAnotherUnit) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("NODE1", Today(kWednesday));
  const int requests = m_settings.requests;
  EXPECT_FALSE(m_session.ShowUnit("node1"));
  EXPECT_EQ(m_settings.requests, requests);
  EXPECT_TRUE(m_session.ShowUnit("node2"));
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow node2 Only");
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
}

TEST_F(ViewerSessionTest, ACloseAskedForDuringAReadIsCarriedOutWhenTheReadHasEnded) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("NODE1", Today(kWednesday));
  // With nothing under way the answer is simply that the window may close; the closer is not
  // called, so the caller has to do the closing.
  EXPECT_TRUE(m_session.AskClose());
  EXPECT_EQ(m_closes, 0);
  bool mayCloseDuringRead = true;
  m_settings.duringRequest = [&] {
    m_settings.duringRequest = nullptr;
    mayCloseDuringRead = m_session.AskClose();
    // Asked for while the first waits: it runs after it, without the unit filter.
    m_session.ClearFilters();
    EXPECT_EQ(m_closes, 0);
  };
  // On return both the refresh and the ClearFilters put off during it have run, and the closer has
  // been called once. The pending close does not discard the waiting read: all 30 alarms are
  // listed.
  m_session.Refresh();
  EXPECT_FALSE(mayCloseDuringRead);
  EXPECT_EQ(m_closes, 1);
  EXPECT_EQ(m_display.countLabel, "30  Alarms");
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow All Units");
}

// Listing units holds back a close just as a read does. No day file is needed, as only the listing
// matters.
TEST_F(ViewerSessionTest, ACloseAskedForDuringTheUnitListIsCarriedOutAfterIt) {
  m_session.StartUp("", Today(kWednesday));
  duringUnitRequest = [&] {
    duringUnitRequest = nullptr;
    EXPECT_FALSE(m_session.AskClose());
  };
  ListedUnits();
  EXPECT_EQ(m_closes, 1);
}

// One resize of a 100-alarm day that starts with 20 rows a page: where the page stood, how many
// rows then fit, and the first record and scroll bar expected afterwards.
struct ResizeCase {
  const char* name;
  int thumbBefore;
  std::int64_t rowsAfter;
  int firstAfter;
  bool scrollBarAfter;
};

class SessionResizeTest : public ViewerSessionTest,
                          public ::testing::WithParamInterface<ResizeCase> {};

// The first record stays put unless the larger page would run past the end. From 40 with 30 rows
// the page ends at 70 and stays; from 80 it would end at 110, so it moves back to 70. With 150
// rows the page holds all 100 alarms, starts at 0 and needs no scroll bar.
TEST_P(SessionResizeTest, ThePageTakesTheRowsThatFitAndKeepsItsFirstRecord) {
  WriteDay(kWednesday, 100);
  m_session.StartUp("", Today(kWednesday));
  m_session.Scroll(kScrollThumbPosition, GetParam().thumbBefore);
  m_display.rowsPerPage = GetParam().rowsAfter;
  m_session.ListResized();
  const PageState& page = m_session.State().page;
  EXPECT_EQ(page.p, std::min<std::int64_t>(GetParam().rowsAfter, 100));
  EXPECT_EQ(static_cast<std::int64_t>(m_display.rows.size()), page.p);
  EXPECT_EQ(FirstText(), Numbered(GetParam().firstAfter));
  EXPECT_EQ(m_display.thumb, GetParam().firstAfter);
  EXPECT_EQ(m_display.scrollMaximum, 100 - page.p);
  EXPECT_EQ(m_display.scrollBarVisible, GetParam().scrollBarAfter);
  EXPECT_EQ(m_session.PageRecord(page.p - 1)->text, Numbered(GetParam().firstAfter + page.p - 1));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SessionResizeTest,
                         ::testing::Values(ResizeCase{"Taller", 40, 30, 40, true},
                                           ResizeCase{"TallerAtTheEnd", 80, 30, 70, true},
                                           ResizeCase{"Shorter", 40, 10, 40, true},
                                           ResizeCase{"TallerThanTheDay", 40, 150, 0, false}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return info.param.name;
                         });

TEST_F(ViewerSessionTest, PageRowsAreTheShownRecordsAndNoneWhileAReadWaits) {
  WriteDay(kWednesday, 30);
  m_session.StartUp("", Today(kWednesday));
  // The last page of 30 alarms starts at 10, so row 0 is "Alarm 010" of NODE1, and rows 0 to 19
  // exist. Rows 20 and -1 below lie just outside the page and give no record.
  const std::optional<AlarmRecord> first = m_session.PageRecord(0);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->line, AlarmLine("10:00:00", "NODE1", Numbered(10), "E"));
  EXPECT_FALSE(m_session.PageRecord(20).has_value());
  EXPECT_FALSE(m_session.PageRecord(-1).has_value());
  bool rowDuringRead = true;
  m_settings.duringRequest = [&] {
    m_settings.duringRequest = nullptr;
    rowDuringRead = m_session.PageRecord(0).has_value();
    // A resize in the middle of a read must not disturb it: the page has records again when
    // Refresh returns.
    m_session.ListResized();
  };
  m_session.Refresh();
  EXPECT_FALSE(rowDuringRead);
  EXPECT_TRUE(m_session.PageRecord(0).has_value());
}

TEST_F(ViewerSessionTest, TheStatusLineGivesTheFileTheAlarmsListedAndTheReadsTime) {
  WriteDay(kWednesday, 30);
  m_settings.duringRequest = [&] { m_now += std::chrono::seconds(5); };
  // The file's read starts when the base name has come; the waits before it are not its time.
  m_session.StartUp("NODE2", Today(kWednesday));
  const ReadStatus& status = m_session.LastRead();
  EXPECT_EQ(status.fileName, LogPath(kWednesday));
  EXPECT_EQ(status.listed, 10);
  // The read count takes in only records of the chosen unit, 10 and not the file's 30. The level
  // filter works after that, so with all units and port alarms only the line becomes "10 of 30".
  EXPECT_EQ(status.read, 10);
  EXPECT_EQ(m_display.status, LogPath(kWednesday) + ": 10 of 10 alarms listed, read in 0.00 s");

  m_session.Flags().port = true;
  m_session.ChooseUnit("");
  EXPECT_EQ(m_display.status, LogPath(kWednesday) + ": 10 of 30 alarms listed, read in 0.00 s");
}

TEST_F(ViewerSessionTest, TheReadsTimeRunsFromTheFilesReadToThePageShown) {
  WriteDay(kWednesday, 3);
  struct SlowDisplay : RecordingDisplay {
    // A local class cannot reach the fixture's members, so it is handed a pointer to the clock.
    std::chrono::steady_clock::time_point* now;
    void EndWaitCursor() override {
      RecordingDisplay::EndWaitCursor();
      *now += std::chrono::milliseconds(1250);
    }
  } display;
  display.now = &m_now;
  m_session.SetDisplay(display);
  // Each request costs five seconds that must not show up in the result. The 1.25 s expected below
  // comes only from EndWaitCursor, so the time has to be taken after that call.
  m_settings.duringRequest = [&] { m_now += std::chrono::seconds(5); };
  m_session.ChooseDay(kWednesday, 2026);
  EXPECT_EQ(display.status, LogPath(kWednesday) + ": 3 of 3 alarms listed, read in 1.25 s");
}

// A file that exists but is empty counts as read: the status line gives 0 of 0 rather than a
// reason for failure, and with no first line there is no date.
TEST_F(ViewerSessionTest, AnEmptyDayIsReadAndListsNothing) {
  WriteFile(LogPath(kWednesday), "");
  m_session.StartUp("", Today(kWednesday));
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  EXPECT_FALSE(m_display.scrollBarVisible);
  EXPECT_EQ(m_display.dateLabel, "");
  EXPECT_EQ(m_display.status, LogPath(kWednesday) + ": 0 of 0 alarms listed, read in 0.00 s");
}

TEST_F(ViewerSessionTest, PrintingExportsTheSelectedLevelsAlarmsToItsFile) {
  WriteDay(kWednesday, 9);
  m_session.StartUp("", Today(kWednesday));
  // The flag alone selects what is exported; ApplyLevelFilter is not called. Of alarms 0 to 8 the
  // port alarms are 0, 3 and 6.
  m_session.Flags().port = true;
  const std::string exportFile = Slashed(m_dir) + m_session.ExportFileName();
  // Export files go to the current directory.
  const std::filesystem::path before = std::filesystem::current_path();
  // The working directory belongs to the whole process, so the old one is put back at the end,
  // before the fixture removes the temporary directory.
  std::filesystem::current_path(m_dir.Path());
  EXPECT_TRUE(m_session.ExportSelected());
  EXPECT_EQ(ReadFile(exportFile), AlarmLine("10:00:00", "NODE2", Numbered(0), "E") + "\r\n" +
                                      AlarmLine("10:00:00", "NODE2", Numbered(3), "E") + "\r\n" +
                                      AlarmLine("10:00:00", "NODE2", Numbered(6), "E") + "\r\n");
  // A directory where the file would be: the export fails and says so.
  m_session.Flags().port = false;
  // The name is asked for again now that the flag is off. It has to differ from the first one,
  // since a directory cannot be created where the exported file already stands.
  std::filesystem::create_directory(Slashed(m_dir) + m_session.ExportFileName());
  EXPECT_FALSE(m_session.ExportSelected());
  std::filesystem::current_path(before);
}

// What the test puts at the day file's path, and the reason the session must then give. The
// function gets the full path and may leave it empty.
struct MissingDayCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* reason;
};

class MissingDayTest : public ViewerSessionTest,
                       public ::testing::WithParamInterface<MissingDayCase> {};

TEST_P(MissingDayTest, SaysWhyTheDaysFileCouldNotBeReadAndShowsNoAlarms) {
  constexpr int kTuesday = 2;
  // A good day is read first, so that there are rows, a scroll bar and a date on show when the
  // failing day is chosen.
  WriteDay(kWednesday, 30);
  m_session.StartUp("", Today(kWednesday));
  std::filesystem::create_directories(Slashed(m_dir) + "kestrix");
  // The FIFO has no writer, so a plain blocking open for reading would hang the test instead of
  // failing. The symbolic link points to itself, so following it ends in the system's own error
  // text, which the expected reason quotes.
  GetParam().make(LogPath(kTuesday));
  m_session.ChooseDay(kTuesday, 2026);
  EXPECT_EQ(m_display.status,
            "no alarm log for Tuesday: " + LogPath(kTuesday) + " " + GetParam().reason);
  EXPECT_EQ(m_session.LastRead().problem, GetParam().reason);
  EXPECT_TRUE(m_display.rows.empty());
  EXPECT_FALSE(m_display.scrollBarVisible);
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  // The date text stays as the last file that had a first line left it.
  EXPECT_EQ(m_display.dateLabel, "May 04,1998");
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingDayTest,
    ::testing::Values(
        MissingDayCase{"Missing", [](const std::string&) {}, "not found"},
        MissingDayCase{"Directory",
                       [](const std::string& path) { std::filesystem::create_directory(path); },
                       "is not a regular file (a directory)"},
        MissingDayCase{"Fifo",
                       [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                       "is not a regular file (a FIFO)"},
        MissingDayCase{"SymbolicLinkLoop",
                       [](const std::string& path) { std::filesystem::create_symlink(path, path); },
                       "cannot be read (Too many levels of symbolic links)"}),
    [](const ::testing::TestParamInfo<MissingDayCase>& info) { return info.param.name; });

}  // namespace
