#pragma once
// ViewerSession: the viewer's state and its rules for the whole run, apart from any window. It owns
// the day and its file, the unit and level filters, the category store and the page, the busy
// state of a read (or of the unit list, which shares the one connection to the network manager), a
// close asked for while busy, the caption, and the status of the last read. The window's widgets
// only forward the operator's actions to it and show what it reports through its display.
//
// Every action runs on the user-interface thread. A read waits for the network manager with the
// message loop running, so an action can arrive in the middle of another: a read asked for then
// runs once the current one has ended (never inside it), and a close asked for then is carried
// out, through the closer, when nothing is busy any more.
//
// The settings, the display and the unit source must outlive the session.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/alarm_log_follower.h"
#include "alarm_viewer/core/alarm_log_settings.h"
#include "alarm_viewer/core/alarm_search.h"
#include "alarm_viewer/core/find_status.h"
#include "alarm_viewer/core/match_set.h"
#include "alarm_viewer/core/page_rows_display.h"
#include "alarm_viewer/core/page_state.h"
#include "alarm_viewer/core/read_status.h"
#include "alarm_viewer/core/viewer_state.h"

class ViewerSession {
 public:
  // One entry of the unit list from `cursor`: true with the name and the next cursor, false at the
  // list's end or on a failed request (the network manager's ListUnits by default).
  using UnitSource =
      std::function<bool(std::int32_t cursor, std::int32_t* next, std::string* name)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Hands a call to the user-interface thread, to run there once the current event is done; it may
  // be called from any thread (the search's workers hand their news on through it).
  using Poster = std::function<void(std::function<void()>)>;

  explicit ViewerSession(AlarmLogSettings& settings, UnitSource units = {}, Clock clock = {});
  ViewerSession(const ViewerSession&) = delete;
  ViewerSession& operator=(const ViewerSession&) = delete;

  // Where the session shows what it does; until set, nothing is shown and the list has no rows.
  void SetDisplay(AlarmDisplay& display);
  // Carries out a close that was put off until the end of a read.
  void SetCloser(std::function<void()> close) { m_close = std::move(close); }

  ViewerState& State() { return m_state; }
  const ViewerState& State() const { return m_state; }

  // The operator's actions.
  void StartUp(std::string_view unitParameter, const std::tm& today);
  void Refresh();
  void ChooseDay(int weekday, int currentYear);
  void ClearFilters();
  // The level dialog changes these directly; ApplyLevelFilter is its OK.
  LevelFlags& Flags() { return m_state.flags; }
  void ApplyLevelFilter();
  // The unit dialog's OK: the filter becomes `name`, even when it is the current one.
  void ChooseUnit(std::string_view name);
  // A request from another program: true when the filter changed and the day was read again.
  bool ShowUnit(std::string_view name);

  // The pager: a scroll-bar notification, a key in the list (true when the page scrolled), a
  // wheel's turn (a notch of 120 scrolls three lines; smaller steps add up), a change of a row's
  // state or text, and the list's new size (the page takes the rows that now fit).
  void Scroll(int code, std::int64_t position);
  bool ListKey(PagerKey key, std::int64_t selectedRow);
  void Wheel(int angleDelta);
  void ListItemChanged();
  void ListResized();

  // Whether a read or the unit list waits for the network manager: actions that would start a
  // second request meanwhile (the unit list, printing) are refused.
  bool Busy() const { return m_state.reading; }
  // The operator asked to close: true when the window may close now; otherwise the close is kept
  // and carried out by the closer when the read has ended.
  bool AskClose();

  // The unit list from cursor 0, each name handed to addName as it comes (false from it ends the
  // list); false, and nothing listed, while Busy(). A read asked for meanwhile runs afterwards.
  bool ListUnitNames(const std::function<bool(const std::string&)>& addName);
  // The entry that equals the unit filter without regard to case; -1 for none.
  int UnitEntryToSelect(const std::vector<std::string>& entries) const;

  // Find. The query is searched as typed, from the selected page row (`selectedRow`, -1 for none:
  // the page's first) downward through what the list lists, in its order: the first match is
  // selected and brought into view, and the matches are counted on worker threads, whose result
  // comes back through the poster. An empty text ends the search; a pattern that does not compile
  // shows its error and searches nothing.
  void SetFindDisplay(FindDisplay& display) { m_findDisplay = &display; }
  void SetPoster(Poster poster) { m_post = std::move(poster); }
  void Find(std::string_view text, TextQueryOptions options, std::int64_t selectedRow);
  // The next or previous match from the selected row, wrapping at the list's ends with a note.
  void FindNext(std::int64_t selectedRow);
  void FindPrevious(std::int64_t selectedRow);
  // The text filter: with it on (and a query that matches), the list lists only the matches.
  void SetOnlyMatching(bool on);
  bool OnlyMatching() const { return m_onlyMatching; }
  bool TextFilterOn() const { return m_state.listedMatches.has_value(); }
  // The query now (nothing when there is none or it is not valid), for highlighting its spans.
  std::shared_ptr<const TextQuery> FindQuery() const;
  const FindStatus& FindState() const { return m_findStatus; }
  bool Counting() const { return m_search.Running(); }
  double CountProgress() const { return m_search.Progress(); }
  // Runs the count's result on the user-interface thread (the poster's call does it).
  void CountFinished(std::uint64_t generation);

  // Follow: while it is on and today's day is shown, the day's file is watched and what is
  // appended to it is added to the list. The watcher hears the path to watch (empty: none) each
  // time it changes; FileNews is its news, with the list's selected page row.
  void SetToday(std::function<std::tm()> today) { m_today = std::move(today); }
  void SetFollowWatcher(std::function<void(const std::string&)> watch) {
    m_watchPath = std::move(watch);
  }
  void SetFollow(bool on);
  bool Follow() const { return m_follow; }
  // Whether the shown day is being followed.
  bool Following() const { return m_follower.has_value(); }
  void FileNews(std::int64_t selectedRow);
  // The local date changed (midnight): a followed day gives way to the new day.
  void DayTurned();

  std::string Caption() const;
  const ReadStatus& LastRead() const { return m_lastRead; }
  // The last read's status, then "following", "text filter on" and the alarms a followed log
  // added below the view, as far as they hold.
  std::string StatusText() const;

  // The record of row `row` of the page the list shows; nothing for an empty row or while Busy()
  // (a read has let go of the records). Valid until the next action.
  std::optional<AlarmRecord> PageRecord(std::int64_t row) const;

  // Printing: the selected category appended to its export file. The file's name, and false when
  // it could not be written.
  std::string ExportFileName() const;
  bool ExportSelected() const;

 private:
  class TimedSettings : public AlarmLogSettings {
   public:
    TimedSettings(AlarmLogSettings& settings, const Clock& clock)
        : m_settings(settings), m_clock(clock) {}
    std::string InstallDirectory() override { return m_settings.InstallDirectory(); }
    // The last request before the file is read: the read's time starts when it has answered.
    std::string BaseName() override {
      std::string name = m_settings.BaseName();
      fileReadStart = m_clock();
      return name;
    }
    std::chrono::steady_clock::time_point fileReadStart;

   private:
    AlarmLogSettings& m_settings;
    const Clock& m_clock;
  };

  // Runs one action; when it was the outermost, a read that it made is reported on the status line
  // and a close asked for meanwhile is carried out.
  template <typename Action>
  void Run(bool reads, Action&& action);
  void ReportRead();
  void CloseIfAsked();
  void ShowStatus();
  // After an action that read the day again (reread) or changed the shown category.
  void StoreChanged(bool reread);
  // Runs an action that reads the day again (reread) or changes the shown category: find's state
  // is dropped before it and the follow and the count start again after it.
  template <typename Action>
  void ChangeStore(bool reread, Action&& action);

  // Find's steps: its state dropped before the store or the category changes, the count started
  // again afterwards; a match selected and shown.
  void DropMatches();
  void CountAgain();
  void StartCount();
  void ShowMatch(std::size_t categoryIndex, std::string note);
  void ShowFindStatus();
  void FindStep(std::int64_t selectedRow, SearchDirection direction);
  std::optional<std::size_t> NearestMatch(std::size_t from, SearchDirection direction) const;
  void ApplyTextFilter();
  void ShowListedCount();
  // Follow's steps: the followed file set for the shown day (read from its start), or none.
  void FollowShownDay();
  std::tm Today() const;
  bool TodayShown() const;

  ViewerState m_state;
  Clock m_clock;
  TimedSettings m_settings;
  UnitSource m_units;
  PageRowsDisplay m_display;
  std::function<void()> m_close;
  bool m_closeAsked = false;
  ReadStatus m_lastRead;
  // The wheel's delta not yet turned into lines.
  int m_wheelDelta = 0;

  FindDisplay* m_findDisplay = nullptr;
  Poster m_post;
  std::shared_ptr<const TextQuery> m_query;
  AlarmSearch m_search;
  std::uint64_t m_searchGeneration = 0;
  // The count's result over the shown category, once it has come.
  std::optional<MatchSet> m_matches;
  // The category index of the match last selected.
  std::optional<std::size_t> m_currentMatch;
  bool m_onlyMatching = false;
  // With the text filter on, where a new query's first match is looked for once it is counted.
  std::optional<std::size_t> m_filterFrom;
  FindStatus m_findStatus;

  std::function<std::tm()> m_today;
  std::function<void(const std::string&)> m_watchPath;
  bool m_follow = false;
  std::optional<AlarmLogFollower> m_follower;
  std::string m_watchedPath;
  // Alarms a followed log listed since the view was last at the list's end.
  std::int64_t m_newAlarms = 0;
};
