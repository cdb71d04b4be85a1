/*
 * Passes the operator's actions on to free functions that change m_state and draw through
 * m_display, and does the follow-up work around them. An action that reads the day or changes the
 * category goes through ChangeStore, which drops the matches, calls Run, and then renews the
 * follow and the count; scrolling and resizing use Run alone. The flag m_state.reading ties these
 * together: an action nested in a read skips the follow-up, which the outermost one does at its
 * end.
 */
#include "alarm_viewer/core/viewer_session.h"

#include <cstdlib>

#include "alarm_viewer/core/alarm_export.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/category_selection.h"
#include "alarm_viewer/core/day_file_problem.h"
#include "alarm_viewer/core/filter_operations.h"
#include "alarm_viewer/core/unit_name.h"
#include "runtime/nm_client.h"

namespace {

// A wheel notch scrolls as many lines as the original platform's default does.
constexpr int kWheelLines = 3;
constexpr int kWheelNotch = 120;

bool NetworkUnit(std::int32_t cursor, std::int32_t* next, std::string* name) {
  char buffer[kUnitNameCapacity] = {};
  if (!ListUnits(cursor, next, buffer)) return false;
  *name = buffer;
  return true;
}

}  // namespace

// An empty clock or unit source is replaced by a default, so both can be called later without a
// check. m_settings gets m_clock by reference, so a read's start and end are taken from the same
// clock.
ViewerSession::ViewerSession(AlarmLogSettings& settings, UnitSource units, Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now)),
      m_settings(settings, m_clock),
      m_units(units ? std::move(units) : UnitSource(&NetworkUnit)) {}

void ViewerSession::SetDisplay(AlarmDisplay& display) {
  m_display.SetTarget(&display);
  display.ShowCaption(Caption());
}

template <typename Action>
void ViewerSession::Run(bool reads, Action&& action) {
  // Sampled before the action runs, because the action itself may change the flag. If it is
  // already set, another action further up the stack is waiting and will do the reporting and
  // closing.
  const bool outermost = !m_state.reading;
  action();
  if (!outermost) return;
  if (reads) ReportRead();
  CloseIfAsked();
}

template <typename Action>
void ViewerSession::ChangeStore(bool reread, Action&& action) {
  // Match indices refer to the shown category as it stands now, so they would point at other
  // alarms once the action has changed the store or the category.
  DropMatches();
  Run(reread, action);
  StoreChanged(reread);
}

void ViewerSession::ReportRead() {
  m_lastRead.finished = true;
  m_lastRead.weekday = m_state.read.currentDay;
  m_lastRead.fileName = m_state.read.fileName;
  m_lastRead.problem = DayFileProblem(m_state.read.fileOutcome);
  m_lastRead.took =
      std::chrono::duration_cast<std::chrono::microseconds>(m_clock() - m_settings.fileReadStart);
  ShowStatus();
}

void ViewerSession::ShowStatus() {
  // Until a read has been reported there is no status to extend, so changes of filter or follow
  // show nothing here.
  if (!m_lastRead.finished) return;
  m_lastRead.listed = m_state.page.n;
  m_lastRead.read = static_cast<std::int64_t>(m_state.store.Count(AlarmCategory::All));
  m_display.ShowReadStatus(StatusText());
}

std::string ViewerSession::StatusText() const {
  std::string text = ReadStatusText(m_lastRead);
  // With no read status the suffixes are left out too. Otherwise they follow in a fixed order, for
  // example "; following; text filter on; 2 new alarms".
  if (text.empty()) return text;
  if (m_follower) text += "; following";
  if (TextFilterOn()) text += "; text filter on";
  if (m_newAlarms > 0)
    text += "; " + std::to_string(m_newAlarms) + (m_newAlarms == 1 ? " new alarm" : " new alarms");
  return text;
}

void ViewerSession::StoreChanged(bool reread) {
  // A read asked for inside another has not run yet: the outer one comes back here.
  if (Busy()) return;
  // m_follower is tested as well as m_follow, so a follower that still exists is renewed or ended
  // even when following is switched off.
  if (reread) {
    if (m_follow || m_follower) FollowShownDay();
  } else if (m_follower) {
    ShowStatus();
  }
  // Comes last so that the count starts on the store as the follow step has left it.
  CountAgain();
}

void ViewerSession::CloseIfAsked() {
  if (!m_closeAsked || m_state.reading) return;
  // Cleared before the call, so that a closer that leads back here does not close a second time.
  m_closeAsked = false;
  if (m_close) m_close();
}

void ViewerSession::StartUp(std::string_view unitParameter, const std::tm& today) {
  ChangeStore(true, [&] { StartViewer(m_state, unitParameter, today, m_settings, m_display); });
}

void ViewerSession::Refresh() {
  ChangeStore(true, [&] { ReadLog(m_state, m_settings, m_display); });
}

void ViewerSession::ChooseDay(int weekday, int currentYear) {
  ChangeStore(true, [&] { SelectDay(m_state, weekday, currentYear, m_settings, m_display); });
}

void ViewerSession::ClearFilters() {
  ChangeStore(true, [&] { ::ClearFilters(m_state, m_settings, m_display); });
}

void ViewerSession::ApplyLevelFilter() {
  // Passing false keeps Run from reporting a read and StoreChanged from setting up the follow
  // again; a level change only picks another category.
  ChangeStore(false, [&] { ::ApplyLevelFilter(m_state, m_display); });
}

void ViewerSession::ChooseUnit(std::string_view name) {
  ChangeStore(true, [&] { SetUnitFilter(m_state, name, m_settings, m_display); });
}

bool ViewerSession::ShowUnit(std::string_view name) {
  bool changed = false;
  // Tested before ChangeStore, which would drop the matches and restart the count even if the unit
  // stayed the same.
  if (SameUnitName(name, m_state.unitFilter)) return false;
  ChangeStore(true, [&] { changed = ::ShowUnit(m_state, name, m_settings, m_display); });
  return changed;
}

void ViewerSession::Scroll(int code, std::int64_t position) {
  Run(false, [&] { ScrollListPage(m_state, m_display, code, position); });
}

bool ViewerSession::ListKey(PagerKey key, std::int64_t selectedRow) {
  bool scrolled = false;
  Run(false, [&] { scrolled = OnListKey(m_state, m_display, key, selectedRow); });
  return scrolled;
}

void ViewerSession::Wheel(int angleDelta) {
  m_wheelDelta += angleDelta;
  const int steps = m_wheelDelta / kWheelNotch;
  // Division truncates toward zero, so the remainder keeps its sign: turns of -100 and -50 add up
  // to -150, which gives one step down and leaves -30 for the next turn.
  m_wheelDelta -= steps * kWheelNotch;
  const int code = steps > 0 ? kScrollLineUp : kScrollLineDown;
  for (int line = 0; line < std::abs(steps) * kWheelLines; ++line) Scroll(code, 0);
}

void ViewerSession::ListItemChanged() {
  OnListItemChanged(m_state, m_display);
}

void ViewerSession::ListResized() {
  // The read under way sets up its page for the list's new size.
  if (Busy() || m_display.RowsPerPage() == m_state.page.f) return;
  Run(false, [&] { ResizeListPage(m_state, m_display); });
}

bool ViewerSession::AskClose() {
  if (!m_state.reading) return true;
  m_closeAsked = true;
  return false;
}

bool ViewerSession::ListUnitNames(const std::function<bool(const std::string&)>& addName) {
  if (Busy()) return false;
  // Raising the flag makes Busy() true for the whole listing, so a second listing is refused and a
  // read asked for meanwhile is put off.
  m_state.reading = true;
  std::int32_t cursor = 0;
  // The limit ends the loop even if the source never reports an end.
  for (std::size_t count = 0; count < kUnitListLimit; ++count) {
    std::int32_t next = 0;
    std::string name;
    if (!m_units(cursor, &next, &name)) break;
    if (!addName(name)) break;
    cursor = next;
  }
  m_state.reading = false;
  // The flag must be down before this, or Refresh would count as nested and skip its follow-up.
  // Its Run may already have closed; the call below serves the case without a put-off read, and
  // does nothing once the request is cleared.
  if (m_state.readAgain) Refresh();
  CloseIfAsked();
  return true;
}

int ViewerSession::UnitEntryToSelect(const std::vector<std::string>& entries) const {
  for (std::size_t entry = 0; entry < entries.size(); ++entry)
    if (SameUnitName(entries[entry], m_state.unitFilter)) return static_cast<int>(entry);
  return -1;
}

std::string ViewerSession::Caption() const {
  return FilterCaption(m_state.flags, m_state.unitFilter);
}

std::optional<AlarmRecord> ViewerSession::PageRecord(std::int64_t row) const {
  if (Busy()) return std::nullopt;
  return m_display.Row(row);
}

std::string ViewerSession::ExportFileName() const {
  return std::string(SelectCategory(m_state.flags).exportFile);
}

bool ViewerSession::ExportSelected() const {
  return ExportSelection(m_state.store, m_state.flags).has_value();
}
