/*
 * Drives the filter, scroll and day operations of the alarm list over one log of 45 alarms, with a
 * display that records what it is given. The operations share one ViewerState, which holds the
 * level flags, the unit filter, the page position and the stored alarms. Level flags pick among
 * alarms already in the store and need no read, while the unit filter and the day take effect only
 * by reading the log again. SetUp does the first read, so the read count starts at 1.
 */
#include "alarm_viewer/core/filter_operations.h"

#include <gtest/gtest.h>

#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/testing/recording_display.h"

namespace {

constexpr int kTuesday = 2;

// 30 port alarms of NODE1, then 10 DLCI alarms of NODE2, then 5 plain ones of NODE1.
class FilterOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings.installDirectory = Slashed(m_dir);
    m_state.read.currentDay = kTuesday;
    m_state.read.referenceYear = 2024;
    // The opening line yields no alarm, so ports are records 0 to 29, DLCIs 30 to 39 and the plain
    // ones 40 to 44.
    std::string content = "05/04/98 09:00:00 Log Opened\r\n";
    for (int i = 0; i < 30; ++i) content += Line("NODE1", "Port " + std::to_string(i));
    for (int i = 0; i < 10; ++i) content += Line("NODE2", "DLCI " + std::to_string(i));
    for (int i = 0; i < 5; ++i) content += Line("NODE1", "up " + std::to_string(i));
    WriteFile(AlarmLogPath(Slashed(m_dir), "Kestrix", kTuesday), content);
    ReadLog(m_state, m_settings, m_display);
  }
  static std::string Line(const std::string& unit, const std::string& text) {
    return AlarmLine("10:00:00", unit, text) + "\r\n";
  }
  // Each read makes two requests, for the installation directory and the base name, so 4 requests
  // are 2 reads.
  int Reads() const { return m_settings.requests / 2; }

  kt_testing::TempDirectory m_dir;
  FixedSettings m_settings;
  RecordingDisplay m_display;
  ViewerState m_state;
};

TEST_F(FilterOperationsTest, LevelFilterShowsTheSelectedCategoryWithoutReading) {
  ASSERT_EQ(m_display.countLabel, "45  Alarms");
  m_state.flags.dlci = true;
  ApplyLevelFilter(m_state, m_display);
  EXPECT_EQ(Reads(), 1);
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  EXPECT_EQ(m_display.caption, "DLCI Alarms Only\r\nShow All Units");
  ASSERT_EQ(m_display.rows.size(), 10u);
  EXPECT_EQ(m_display.rows.front().text, "DLCI 0");
  // Ten records fit in the 20 rows, so there is nothing to scroll.
  EXPECT_FALSE(m_display.scrollBarVisible);

  m_state.flags = LevelFlags{true, false, true};
  ApplyLevelFilter(m_state, m_display);
  EXPECT_EQ(m_display.countLabel, "40  Alarms");
  // Port and DLCI together hold 30 + 10 = 40 records, and the display starts on the last page: 40
  // - 20 = 20.
  EXPECT_EQ(m_display.rows.front().text, "Port 20");
  EXPECT_EQ(m_display.thumb, 20);
  EXPECT_TRUE(m_display.scrollBarVisible);
}

TEST_F(FilterOperationsTest, EmptySelectedCategoryShowsAnEmptyPage) {
  m_state.flags.pu = true;
  ApplyLevelFilter(m_state, m_display);
  EXPECT_TRUE(m_display.rows.empty());
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  EXPECT_FALSE(m_display.scrollBarVisible);
  ScrollListPage(m_state, m_display, kScrollPageDown, 0);
  // Page Down on an empty list must leave the position at 0, neither negative nor past the end.
  EXPECT_EQ(m_state.page.t, 0);
}

TEST_F(FilterOperationsTest, CancelledLevelDialogPagesTheNewCategoryUnderTheOldLabels) {
  // The dialog set Port and was cancelled: nothing redisplayed, the next Page Down uses Port.
  m_state.flags.port = true;
  ScrollListPage(m_state, m_display, kScrollTop, 0);
  EXPECT_EQ(m_display.rows.front().text, "Port 0");
  ScrollListPage(m_state, m_display, kScrollPageDown, 0);
  // A full step from 0 would reach 20, but the position is held at 30 - 20 = 10 so that the page
  // stays full.
  EXPECT_EQ(m_display.rows.front().text, "Port 10");  // 30 records, p 20 from the last set-up
  EXPECT_EQ(m_display.rows.size(), 20u);
  EXPECT_EQ(m_display.countLabel, "45  Alarms");
}

TEST_F(FilterOperationsTest, PagingKeysScrollTheList) {
  // 45 records, 20 rows: the first page starts at 25.
  EXPECT_TRUE(OnListKey(m_state, m_display, PagerKey::PageUp, 3));
  // A whole page back from 25 is 5, and the selected row 3 plays no part.
  EXPECT_EQ(m_display.rows.front().text, "Port 5");
  EXPECT_TRUE(OnListKey(m_state, m_display, PagerKey::Up, 0));
  EXPECT_EQ(m_display.rows.front().text, "Port 4");
  // Row 7 is not the last of the 20, so Down is not handled and the list stays at 4; from row 19
  // it scrolls to 5.
  EXPECT_FALSE(OnListKey(m_state, m_display, PagerKey::Down, 7));
  EXPECT_TRUE(OnListKey(m_state, m_display, PagerKey::Down, 19));
  EXPECT_EQ(m_state.page.t, 5);
  EXPECT_TRUE(OnListKey(m_state, m_display, PagerKey::End, 0));
  EXPECT_EQ(m_display.thumb, 25);
  EXPECT_TRUE(OnListKey(m_state, m_display, PagerKey::Home, 0));
  EXPECT_EQ(m_display.rows.front().text, "Port 0");
  EXPECT_FALSE(OnListKey(m_state, m_display, PagerKey::Other, 0));
  EXPECT_EQ(m_state.page.t, 0);
}

TEST_F(FilterOperationsTest, UnitFilterReadsAgain) {
  SetUnitFilter(m_state, "node2", m_settings, m_display);
  EXPECT_EQ(Reads(), 2);
  // The caption repeats the filter as it was typed, although it matched the alarms of NODE2.
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow node2 Only");
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  // The unit dialog sets the filter even when it is unchanged.
  SetUnitFilter(m_state, "node2", m_settings, m_display);
  EXPECT_EQ(Reads(), 3);
}

TEST_F(FilterOperationsTest, ShowUnitReadsOnlyForAnotherUnit) {
  EXPECT_TRUE(ShowUnit(m_state, "NODE2", m_settings, m_display));
  EXPECT_EQ(Reads(), 2);
  // Units compare without regard to case, so this one is already shown: the result is false,
  // nothing is read and the filter keeps its first spelling.
  EXPECT_FALSE(ShowUnit(m_state, "Node2", m_settings, m_display));
  EXPECT_EQ(Reads(), 2);
  EXPECT_EQ(m_state.unitFilter, "NODE2");
}

TEST_F(FilterOperationsTest, ClearFiltersReadsWithoutAny) {
  m_state.flags = LevelFlags{true, true, true};
  SetUnitFilter(m_state, "NODE2", m_settings, m_display);
  ASSERT_EQ(m_display.countLabel, "10  Alarms");
  ClearFilters(m_state, m_settings, m_display);
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow All Units");
  // The five plain alarms belong to no level, so 45 comes back only if the flags are cleared along
  // with the unit; with the flags left on it would be 40.
  EXPECT_EQ(m_display.countLabel, "45  Alarms");
  EXPECT_EQ(m_state.unitFilter, "");
}

TEST_F(FilterOperationsTest, DayChangeWithDlciSetKeepsOnlyTheNewDaysAlarms) {
  m_state.flags.dlci = true;
  ApplyLevelFilter(m_state, m_display);
  WriteFile(AlarmLogPath(Slashed(m_dir), "Kestrix", 4),
            Line("NODE3", "DLCI 99") + Line("NODE3", "Port 1"));
  SelectDay(m_state, 4, 2024, m_settings, m_display);
  // The flag outlives the day change, but the ten DLCI alarms of the first day must not: the count
  // is 1, not 11.
  ASSERT_EQ(m_state.store.Count(AlarmCategory::DLCI), 1u);
  EXPECT_EQ(m_display.rows.size(), 1u);
  EXPECT_EQ(m_display.rows.front().text, "DLCI 99");
  EXPECT_EQ(m_display.countLabel, "1  Alarms");
}

}  // namespace
