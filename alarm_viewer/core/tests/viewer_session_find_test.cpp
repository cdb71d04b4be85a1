// The viewer session's find, text filter and follow without a window: the first match from the
// selected row brought into view by the pager, next and previous wrapping with a note, the count
// from worker threads handed over by the poster, a bad pattern, the text filter's listing and
// its count, a new query or a read cancelling the count, and follow taking appended alarms in
// (view at the end or kept, the status line, the matches and the filter), a replaced file, a day
// file that appears later, and the turn of the day.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

#include "alarm_viewer/core/testing/recording_display.h"
#include "alarm_viewer/core/viewer_session.h"

namespace {

constexpr int kWednesday = 3;

std::tm Today(int weekday) {
  std::tm today{};
  today.tm_year = 2026 - 1900;
  today.tm_mday = 4 + weekday;  // 4 January 2026 is a Sunday
  today.tm_wday = weekday;
  return today;
}

// Alarm i's text: "Port i down" for every tenth, "Link i up" for the others.
std::string TextOf(int i) {
  char text[32];
  std::snprintf(text, sizeof text, i % 10 == 0 ? "Port %03d down" : "Link %03d up", i);
  return text;
}

std::string Lines(int first, int end) {
  std::string text;
  for (int i = first; i < end; ++i) text += AlarmLine("10:00:00", "NODE1", TextOf(i), "E") + "\r\n";
  return text;
}

class RecordingFindDisplay : public FindDisplay {
 public:
  void ShowFindStatus(const FindStatus& status) override { text = FindStatusText(status); }
  std::string text;
};

// Calls handed to the user-interface thread, run when the test says so.
class TestPoster {
 public:
  void Post(std::function<void()> call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
    m_posted.notify_all();
  }
  // Waits for a posted call and runs every one posted so far.
  bool RunPosted() {
    std::deque<std::function<void()>> calls;
    {
      std::unique_lock lock(m_mutex);
      if (!m_posted.wait_for(lock, std::chrono::seconds(10), [&] { return !m_calls.empty(); }))
        return false;
      calls.swap(m_calls);
    }
    for (auto& call : calls) call();
    return true;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  std::deque<std::function<void()>> m_calls;
};

class ViewerSessionFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings.installDirectory = Slashed(m_dir);
    m_session.SetDisplay(m_display);
    m_session.SetFindDisplay(m_find);
    m_session.SetPoster([this](std::function<void()> call) { m_poster.Post(std::move(call)); });
    m_session.SetToday([] { return Today(kWednesday); });
    m_session.SetFollowWatcher([this](const std::string& path) { m_watched = path; });
  }
  std::string DayPath() const { return Slashed(m_dir) + "kestrix/Kestrix.WED"; }
  void StartWith(int alarms) {
    WriteFile(DayPath(), "05/04/98 00:00:00 Log Opened\r\n" + Lines(0, alarms));
    m_session.StartUp("", Today(kWednesday));
  }
  void Append(const std::string& text) {
    std::ofstream(DayPath(), std::ios::binary | std::ios::app) << text;
  }
  std::string SelectedText() const {
    const std::int64_t row = m_display.selectedRow;
    if (row < 0 || row >= static_cast<std::int64_t>(m_display.rows.size())) return "";
    return m_display.rows[static_cast<std::size_t>(row)].text;
  }
  void FindAndCount(std::string_view text, TextQueryOptions options = {}, std::int64_t row = 0) {
    m_session.Find(text, options, row);
    ASSERT_TRUE(CountDone());
  }
  // Runs what the count's threads hand over until the count under way has come (a cancelled
  // count's late news is among it at times).
  bool CountDone() {
    while (m_session.FindState().kind == FindStatus::Kind::Searching)
      if (!m_poster.RunPosted()) return false;
    return true;
  }

  kt_testing::TempDirectory m_dir;
  FixedSettings m_settings;
  RecordingDisplay m_display;
  RecordingFindDisplay m_find;
  TestPoster m_poster;
  std::string m_watched = "unset";
  ViewerSession m_session{m_settings,
                          [](std::int32_t, std::int32_t*, std::string*) { return false; }};
};

TEST_F(ViewerSessionFindTest, FindsFromTheSelectedRowAndPagesToTheMatch) {
  StartWith(100);  // the page shows alarms 80..99
  m_session.Scroll(kScrollTop, 0);
  FindAndCount("port", {}, 3);  // from alarm 3: the next port alarm is 10
  EXPECT_EQ(SelectedText(), TextOf(10));
  EXPECT_EQ(m_find.text, "match 2 of 10");
  // Alarm 50 lies beyond the next page: the thumb takes the page there.
  m_session.Find("Port 050", {}, 0);
  EXPECT_EQ(SelectedText(), TextOf(50));
  EXPECT_EQ(m_display.thumb, 50);
  ASSERT_TRUE(CountDone());
  EXPECT_EQ(m_find.text, "match 1 of 1");

  FindAndCount("Port", {}, 0);  // alarm 50 is selected: it matches
  EXPECT_EQ(SelectedText(), TextOf(50));
  m_session.FindNext(0);
  EXPECT_EQ(SelectedText(), TextOf(60));
  EXPECT_EQ(m_find.text, "match 7 of 10");
  m_session.FindPrevious(m_display.selectedRow);
  m_session.FindPrevious(m_display.selectedRow);
  EXPECT_EQ(SelectedText(), TextOf(40));
  EXPECT_EQ(m_display.thumb, 30);  // Page Up's step from 50
  // From the last match, next wraps to the first with a note, and previous back again.
  m_session.Scroll(kScrollBottom, 0);
  m_session.FindNext(19);
  EXPECT_EQ(SelectedText(), TextOf(0));
  EXPECT_EQ(m_find.text, "match 1 of 10 (wrapped)");
  m_session.FindPrevious(m_display.selectedRow);
  EXPECT_EQ(SelectedText(), TextOf(90));
  EXPECT_EQ(m_find.text, "match 10 of 10 (wrapped)");
}

TEST_F(ViewerSessionFindTest, MatchCaseRegularExpressionsAndNoMatch) {
  StartWith(100);
  FindAndCount("port");
  EXPECT_NE(m_find.text.find("of 10"), std::string::npos) << m_find.text;
  m_session.Find("port", {.matchCase = true}, 0);
  EXPECT_EQ(m_find.text, "no match");
  FindAndCount("Port 0[0-4]0", {.regularExpression = true});
  EXPECT_NE(m_find.text.find("of 5"), std::string::npos) << m_find.text;
  m_session.Find("Port (", {.regularExpression = true}, 0);
  EXPECT_NE(m_find.text.find("missing )"), std::string::npos) << m_find.text;
  EXPECT_EQ(m_session.FindQuery(), nullptr);
  m_session.FindNext(0);  // searches nothing
  m_session.Find("", {}, 0);
  EXPECT_EQ(m_find.text, "");
}

TEST_F(ViewerSessionFindTest, TheTextFilterListsOnlyTheMatchesOnTopOfTheLevelFilter) {
  StartWith(100);
  m_session.SetOnlyMatching(true);
  EXPECT_FALSE(m_session.TextFilterOn());  // no query yet: everything stays listed
  FindAndCount("Port");
  EXPECT_TRUE(m_session.TextFilterOn());
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  ASSERT_EQ(m_display.rows.size(), 10u);
  EXPECT_EQ(m_display.rows[3].text, TextOf(30));
  EXPECT_NE(m_display.status.find("10 of 100 alarms listed"), std::string::npos);
  EXPECT_NE(m_display.status.find("text filter on"), std::string::npos);
  // Next steps through the listed rows, which all match.
  m_session.FindNext(3);
  EXPECT_EQ(SelectedText(), TextOf(40));
  EXPECT_EQ(m_find.text, "match 5 of 10");
  // The level filter's Port category holds the same ten: the filter narrows it again.
  m_session.Flags().port = true;
  m_session.ApplyLevelFilter();
  ASSERT_TRUE(CountDone());
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  // A new query: the last one's matches stay listed until its count has come.
  m_session.Find("Port 0[1-3]0", {.regularExpression = true}, 0);
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  ASSERT_TRUE(CountDone());
  EXPECT_EQ(m_display.countLabel, "3  Alarms");
  EXPECT_EQ(SelectedText(), TextOf(10));
  EXPECT_EQ(m_find.text, "match 1 of 3");
  m_session.Find("Port 0[5-6]5", {.regularExpression = true}, 0);
  ASSERT_TRUE(CountDone());
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  EXPECT_EQ(m_find.text, "no match");
  m_session.Find("Port 0[1-3]0", {.regularExpression = true}, 0);
  ASSERT_TRUE(CountDone());
  m_session.SetOnlyMatching(false);
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
  EXPECT_EQ(m_display.status.find("text filter on"), std::string::npos);
  m_session.SetOnlyMatching(true);
  EXPECT_EQ(m_display.countLabel, "3  Alarms");
  m_session.Find("", {}, 0);
  EXPECT_EQ(m_display.countLabel, "10  Alarms");
}

TEST_F(ViewerSessionFindTest, ANewQueryOrAReadDropsTheCountUnderWay) {
  StartWith(100);
  m_session.Find("Port", {}, 0);
  m_session.Find("Link", {}, 0);
  ASSERT_TRUE(CountDone());
  EXPECT_NE(m_find.text.find("of 90"), std::string::npos) << m_find.text;
  // A read drops the matches and counts again over what it read.
  WriteFile(DayPath(), "05/04/98 00:00:00 Log Opened\r\n" + Lines(0, 30));
  m_session.Refresh();
  EXPECT_EQ(m_find.text, "searching\xE2\x80\xA6");
  ASSERT_TRUE(CountDone());
  EXPECT_EQ(m_find.text, "27 matches");
}

TEST_F(ViewerSessionFindTest, FollowAddsAppendedAlarmsAtTheEndOrBelowTheView) {
  StartWith(30);
  m_session.SetFollow(true);
  EXPECT_EQ(m_watched, DayPath());
  EXPECT_TRUE(m_session.Following());
  EXPECT_NE(m_display.status.find("following"), std::string::npos);
  EXPECT_EQ(SelectedText(), TextOf(29));
  FindAndCount("Port", {}, 19);
  EXPECT_EQ(m_find.text, "match 1 of 3 (wrapped)");

  // The selection on the last alarm: the view stays at the end. A line without its LF waits.
  m_session.Scroll(kScrollBottom, 0);
  Append(Lines(30, 35) + "05/04/98 10:00:00 NODE1   Port 035 d");
  m_session.FileNews(19);
  EXPECT_EQ(m_display.countLabel, "35  Alarms");
  EXPECT_EQ(SelectedText(), TextOf(34));
  EXPECT_EQ(m_display.thumb, 15);
  EXPECT_EQ(m_find.text, "match 1 of 4 (wrapped)");
  Append("own\tE\r\n");
  m_session.FileNews(19);
  EXPECT_EQ(SelectedText(), "Port 035 down");

  // Elsewhere the view stays, and the status line counts what came below it.
  m_session.Scroll(kScrollTop, 0);
  Append(Lines(36, 40));
  m_display.selectedRow = -1;
  m_session.FileNews(2);
  EXPECT_EQ(m_display.selectedRow, 2);
  EXPECT_EQ(m_display.thumb, 0);
  EXPECT_EQ(m_display.rows[0].text, TextOf(0));
  EXPECT_EQ(m_display.countLabel, "40  Alarms");
  EXPECT_NE(m_display.status.find("4 new alarms"), std::string::npos) << m_display.status;

  // With the text filter on, new alarms pass it as any other.
  m_session.SetOnlyMatching(true);
  EXPECT_EQ(m_display.countLabel, "5  Alarms");
  Append(Lines(40, 51));
  m_session.FileNews(m_display.selectedRow);
  EXPECT_EQ(m_display.countLabel, "7  Alarms");
  EXPECT_NE(m_find.text.find("of 7"), std::string::npos) << m_find.text;

  // A new week's file in its place is read again from its start.
  const std::string replacement = DayPath() + ".new";
  WriteFile(replacement, "05/04/98 00:00:00 Log Opened\r\n" + Lines(0, 12));
  std::rename(replacement.c_str(), DayPath().c_str());
  m_session.FileNews(m_display.selectedRow);
  ASSERT_TRUE(CountDone());
  EXPECT_EQ(m_display.countLabel, "2  Alarms");
  m_session.SetOnlyMatching(false);
  EXPECT_EQ(m_display.countLabel, "12  Alarms");

  m_session.SetFollow(false);
  EXPECT_EQ(m_watched, "");
  EXPECT_EQ(m_display.status.find("following"), std::string::npos);
}

TEST_F(ViewerSessionFindTest, FollowPicksUpADayFileThatAppearsAndMovesOnAtMidnight) {
  int weekday = kWednesday;
  m_session.SetToday([&] { return Today(weekday); });
  m_session.SetFollow(true);  // before the start, as the command line's word does
  m_session.StartUp("", Today(kWednesday));
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  EXPECT_EQ(m_watched, DayPath());
  WriteFile(DayPath(), "05/04/98 00:00:00 Log Opened\r\n" + Lines(0, 3));
  m_session.FileNews(-1);
  EXPECT_EQ(m_display.countLabel, "3  Alarms");
  EXPECT_EQ(m_display.status.find("no alarm log"), std::string::npos) << m_display.status;

  // Midnight: the next day's file is followed, and the day box shows its day.
  weekday = kWednesday + 1;
  m_session.DayTurned();
  EXPECT_EQ(m_display.day, kWednesday + 1);
  EXPECT_EQ(m_watched, Slashed(m_dir) + "kestrix/Kestrix.THU");
  // A day other than today is not followed.
  m_session.ChooseDay(1, 2026);
  EXPECT_FALSE(m_session.Following());
  EXPECT_EQ(m_watched, "");
}

}  // namespace
