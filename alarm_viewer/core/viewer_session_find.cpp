// The viewer session's find and text filter.

#include <thread>

#include "alarm_viewer/core/alarm_listing.h"
#include "alarm_viewer/core/alarm_pager.h"
#include "alarm_viewer/core/viewer_session.h"

namespace {

std::size_t Processors() {
  // hardware_concurrency returns 0 when the number is unknown, and the thread count needs at least
  // one processor to work from.
  return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

}  // namespace

std::shared_ptr<const TextQuery> ViewerSession::FindQuery() const {
  // A null result covers no query, an empty text and a bad pattern alike, so callers need one test
  // before searching.
  if (!m_query || m_query->Empty() || !m_query->Valid()) return nullptr;
  return m_query;
}

void ViewerSession::DropMatches() {
  m_search.Cancel();
  // A CountFinished call still queued with the old number now returns without touching anything.
  ++m_searchGeneration;
  m_matches.reset();
  m_currentMatch.reset();
  m_filterFrom.reset();
  // This turns the text filter off but does not redraw the page, which is left to the caller.
  // m_onlyMatching is kept, so the next finished count puts the filter back on.
  m_state.listedMatches.reset();
}

void ViewerSession::CountAgain() {
  if (Busy() || !FindQuery()) return;
  StartCount();
}

void ViewerSession::StartCount() {
  m_search.Cancel();
  m_matches.reset();
  const std::uint64_t generation = ++m_searchGeneration;
  // The count covers the whole category even while a text filter is on, so its results are
  // category indices, not list rows.
  const AlarmCategory category = ShownCategory(m_state);
  const std::size_t alarms = m_state.store.Count(category);
  m_findStatus.kind = FindStatus::Kind::Searching;
  ShowFindStatus();
  // The callback gets its own copy of the poster, so a worker never reads m_post while SetPoster
  // may be replacing it.
  Poster post = m_post;
  m_search.Start(m_state.store, category, m_query, SearchThreadCount(alarms, Processors()),
                 [this, post, generation] {
                   if (post) post([this, generation] { CountFinished(generation); });
                 });
}

void ViewerSession::CountFinished(std::uint64_t generation) {
  // A count cancelled after its last run had finished may still have its news on the way.
  if (generation != m_searchGeneration || !m_search.Finished()) return;
  m_matches = m_search.TakeResult();
  if (m_filterFrom) {
    // Takes the first match at or after the kept position, else the first of all: with matches at
    // 3 and 9, a start of 5 gives 9 and a start of 10 gives 3.
    std::optional<std::size_t> first = m_matches->NextFrom(*m_filterFrom);
    if (!first) first = m_matches->NextFrom(0);
    m_currentMatch = first;
    m_filterFrom.reset();
  }
  // Also serves a filter switched on while the count was running, when ApplyTextFilter had no
  // matches to work with.
  if (m_onlyMatching) ApplyTextFilter();
  ShowFindStatus();
}

void ViewerSession::ShowFindStatus() {
  // Before a count has come, the kind set by the caller stands.
  if (m_matches) {
    const std::size_t n = m_matches->Count();
    m_findStatus.kind = n == 0 ? FindStatus::Kind::NoMatch : FindStatus::Kind::Matches;
    m_findStatus.matches = n;
    // The number shown starts at 1, and 0 means that no match is selected: with matches at 3, 9
    // and 12, index 9 is shown as 2. The size is compared first so that Test is not asked about an
    // index beyond the counted set.
    m_findStatus.match =
        m_currentMatch && *m_currentMatch < m_matches->Size() && m_matches->Test(*m_currentMatch)
            ? m_matches->Rank(*m_currentMatch) + 1
            : 0;
  }
  if (m_findDisplay != nullptr) m_findDisplay->ShowFindStatus(m_findStatus);
}

void ViewerSession::Find(std::string_view text, TextQueryOptions options,
                         std::int64_t selectedRow) {
  // Where the operator is, in the category, before a text filter's listing gives way.
  std::optional<std::size_t> from;
  {
    const AlarmListing listing = ListingOf(m_state);
    // No selection (-1) becomes the page's first row: with page.t at 40, -1 gives row 40 and 3
    // gives row 43. An empty list leaves from unset.
    const std::int64_t row = m_state.page.t + std::max<std::int64_t>(selectedRow, 0);
    if (row < listing.Count()) from = listing.CategoryIndex(row);
  }
  const bool wasFiltered = TextFilterOn();
  auto query = std::make_shared<const TextQuery>(text, options);
  if (wasFiltered && !Busy() && !query->Empty() && query->Valid()) {
    // The list keeps the last query's matches until the new count has come; then it lists the
    // new ones with the first from where the operator was selected.
    MatchSet listed = std::move(*m_state.listedMatches);
    // DropMatches resets listedMatches, so the old set is moved aside before it and put back after
    // it.
    DropMatches();
    m_state.listedMatches = std::move(listed);
    m_findStatus = FindStatus{};
    m_query = std::move(query);
    m_filterFrom = from.value_or(0);
    StartCount();
    return;
  }
  DropMatches();
  m_findStatus = FindStatus{};
  m_query = std::move(query);
  // DropMatches has just removed the filter, so the page must be set up for the full list before
  // any of the returns below.
  if (wasFiltered && !Busy()) {
    SetUpFirstPage(m_state, m_display);
    ShowListedCount();
  }
  if (m_query->Empty()) {
    ShowFindStatus();
    return;
  }
  if (!m_query->Valid()) {
    m_findStatus.kind = FindStatus::Kind::BadPattern;
    m_findStatus.error = m_query->Error();
    ShowFindStatus();
    return;
  }
  if (Busy()) return;  // the read under way counts again when it has ended
  // m_matches is empty here, so this scans the store on the calling thread and the first match can
  // be shown without waiting for the full count.
  const std::optional<std::size_t> found = NearestMatch(from.value_or(0), SearchDirection::Forward);
  if (!found) {
    // The search went round the whole category in vain, so an empty set of that size is already
    // the complete result and no workers are started.
    m_matches = MatchSet(m_state.store.Count(ShownCategory(m_state)));
    m_matches->Seal();
    if (m_onlyMatching) ApplyTextFilter();
    ShowFindStatus();
    return;
  }
  // A match above the starting point means the search went round the end: from 10 to 4 is noted as
  // wrapped, from 4 to 10 is not.
  ShowMatch(*found, from && *found < *from ? "wrapped" : "");
  StartCount();
}

std::optional<std::size_t> ViewerSession::NearestMatch(std::size_t from,
                                                       SearchDirection direction) const {
  const AlarmCategory category = ShownCategory(m_state);
  const std::size_t count = m_state.store.Count(category);
  if (count == 0) return std::nullopt;
  const bool forward = direction == SearchDirection::Forward;
  const auto search = [&](std::size_t at) -> std::optional<std::size_t> {
    // A finished count answers directly; until then the alarms themselves are searched.
    if (m_matches) return forward ? m_matches->NextFrom(at) : m_matches->PreviousFrom(at);
    return FindAlarmFrom(m_state.store, category, *m_query, at, direction);
  };
  // from may lie past the last alarm, so it is held to count - 1, which is valid only because an
  // empty category has already returned.
  if (std::optional<std::size_t> found = search(std::min(from, count - 1))) return found;
  // Round the end to the other end.
  return search(forward ? 0 : count - 1);
}

void ViewerSession::FindNext(std::int64_t selectedRow) {
  FindStep(selectedRow, SearchDirection::Forward);
}

void ViewerSession::FindPrevious(std::int64_t selectedRow) {
  FindStep(selectedRow, SearchDirection::Backward);
}

void ViewerSession::FindStep(std::int64_t selectedRow, SearchDirection direction) {
  if (Busy() || !FindQuery()) return;
  const AlarmListing listing = ListingOf(m_state);
  const std::size_t count = m_state.store.Count(listing.Category());
  if (count == 0) return;
  const bool forward = direction == SearchDirection::Forward;
  // The selected row comes first, then the last match. With neither, at is put on the far end so
  // that the step lands on the first alarm in its direction: with 10 alarms, forward sets 9 and
  // goes on from 0, backward sets 0 and goes on from 9.
  std::size_t at = m_currentMatch.value_or(0);
  const std::int64_t row = m_state.page.t + selectedRow;
  if (selectedRow >= 0 && row < listing.Count())
    at = listing.CategoryIndex(row);
  else if (!m_currentMatch)
    at = forward ? count - 1 : 0;
  // The step leaves the row it is on; at an end it starts over at the other.
  bool wrapped = forward ? at + 1 >= count : at == 0;
  std::size_t from = forward ? (wrapped ? 0 : at + 1) : (wrapped ? count - 1 : at - 1);
  const std::optional<std::size_t> found = NearestMatch(from, direction);
  if (!found) {
    ShowFindStatus();
    return;
  }
  // NearestMatch can go round by itself, so a forward step from 7 that finds 2 counts as wrapped
  // too.
  wrapped = wrapped || (forward ? *found < from : *found > from);
  ShowMatch(*found, wrapped ? "wrapped" : "");
}

void ViewerSession::ShowMatch(std::size_t categoryIndex, std::string note) {
  m_currentMatch = categoryIndex;
  m_findStatus.note = std::move(note);
  const AlarmListing listing = ListingOf(m_state);
  // With the text filter on, rows and category indices differ: matches 3 and 9 stand in rows 0 and
  // 1.
  BringRowIntoView(m_state, m_display, listing.RowOf(categoryIndex));
  ShowFindStatus();
}

void ViewerSession::SetOnlyMatching(bool on) {
  // Stored even while busy; the count that follows the read then applies it through CountFinished.
  m_onlyMatching = on;
  if (Busy()) return;
  if (on) {
    ApplyTextFilter();
    return;
  }
  if (!TextFilterOn()) return;
  m_state.listedMatches.reset();
  SetUpFirstPage(m_state, m_display);
  // Without the filter the list holds the whole category, so the index is the row.
  if (m_currentMatch)
    BringRowIntoView(m_state, m_display, static_cast<std::int64_t>(*m_currentMatch));
  ShowListedCount();
}

void ViewerSession::ApplyTextFilter() {
  // Without a finished count the list stays as it is; CountFinished comes back here once the
  // result has arrived.
  if (!m_matches || !FindQuery()) return;
  // Copied rather than moved, because find steps and the status go on using m_matches.
  m_state.listedMatches = *m_matches;
  SetUpFirstPage(m_state, m_display);
  if (m_currentMatch && m_matches->Test(*m_currentMatch))
    BringRowIntoView(m_state, m_display, ListingOf(m_state).RowOf(*m_currentMatch));
  ShowListedCount();
}

void ViewerSession::ShowListedCount() {
  // Called after the page has been set up, since the label and the status line both take the
  // listed count from page.n.
  m_display.ShowCountLabel(CountLabelText(m_state.page.n));
  ShowStatus();
}
