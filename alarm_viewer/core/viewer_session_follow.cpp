// The viewer session's follow of today's log.

#include "alarm_viewer/core/alarm_listing.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/viewer_session.h"
#include "platform/local_clock.h"

std::tm ViewerSession::Today() const {
  return m_today ? m_today() : platform::SystemLocalClock().Now();
}

bool ViewerSession::TodayShown() const {
  return m_lastRead.finished && Today().tm_wday == m_state.read.currentDay;
}

void ViewerSession::SetFollow(bool on) {
  if (on == m_follow) return;
  m_follow = on;
  if (Busy()) return;  // the read under way sets the follow up when it has ended
  if (on) {
    DropMatches();
    FollowShownDay();
    CountAgain();
    return;
  }
  m_follower.reset();
  m_newAlarms = 0;
  if (m_watchPath && !m_watchedPath.empty()) m_watchPath({});
  m_watchedPath.clear();
  ShowStatus();
}

void ViewerSession::FollowShownDay() {
  m_follower.reset();
  m_newAlarms = 0;
  std::string path;
  if (m_follow && TodayShown()) {
    path = m_state.read.fileName;
    m_follower.emplace(path);
    // The follower holds the file from its start, so that it knows where the lines it took end.
    const FollowOutcome outcome = m_follower->Restart(m_state);
    if (!outcome.fileMissing) m_lastRead.problem.clear();
    m_state.listedMatches.reset();
    ListingGrew(m_state, m_display, true);
    m_display.ShowCountLabel(CountLabelText(m_state.page.n));
    m_display.ShowDateLabel(m_state.read.dateText);
  }
  if (path != m_watchedPath && m_watchPath) m_watchPath(path);
  m_watchedPath = path;
  ShowStatus();
}

void ViewerSession::FileNews(std::int64_t selectedRow) {
  if (!m_follower || Busy()) return;
  const std::int64_t listedBefore = ListingOf(m_state).Count();
  const bool atEnd =
      listedBefore == 0 || (selectedRow >= 0 && m_state.page.t + selectedRow == listedBefore - 1);
  // The count reads the store: it stops before the store grows, and runs again after.
  const bool counting = m_search.Running();
  if (counting) m_search.Cancel();
  const FollowOutcome outcome = m_follower->Check(m_state);
  if (outcome.change == FollowOutcome::Change::None) {
    if (counting) StartCount();
    return;
  }
  if (outcome.change == FollowOutcome::Change::Restarted) {
    if (!outcome.fileMissing) m_lastRead.problem.clear();
    DropMatches();
    m_newAlarms = 0;
    ListingGrew(m_state, m_display, true);
    m_display.ShowCountLabel(CountLabelText(m_state.page.n));
    m_display.ShowDateLabel(m_state.read.dateText);
    ShowStatus();
    CountAgain();
    return;
  }
  // Appended: the matches take the new alarms in, and so does a text filter's listing.
  if (m_matches && m_query) {
    ExtendMatches(m_state.store, ShownCategory(m_state), *m_query, *m_matches);
    if (m_state.listedMatches) m_state.listedMatches = *m_matches;
  }
  const std::int64_t listedAfter = ListingOf(m_state).Count();
  ListingGrew(m_state, m_display, atEnd);
  // The page was filled again under the same first alarm: the selection stays on its alarm.
  if (!atEnd && selectedRow >= 0) m_display.SelectRow(selectedRow);
  m_newAlarms = atEnd ? 0 : m_newAlarms + (listedAfter - listedBefore);
  m_display.ShowCountLabel(CountLabelText(m_state.page.n));
  m_display.ShowDateLabel(m_state.read.dateText);
  ShowStatus();
  if (counting || (FindQuery() && !m_matches)) {
    CountAgain();
  } else {
    ShowFindStatus();
  }
}

void ViewerSession::DayTurned() {
  if (!m_follower) return;
  const std::tm today = Today();
  if (today.tm_wday == m_state.read.currentDay) return;
  ChooseDay(today.tm_wday, today.tm_year + 1900);
}
