#include "alarm_viewer/core/alarm_search.h"

#include <algorithm>
#include <system_error>

#include "alarm_viewer/core/pattern_prefilter.h"

namespace {

// Large enough that a thread takes a run rarely, small enough that a cancel is noticed at once
// and that the last runs even out the threads' ends.
constexpr std::size_t kRunRecords = 16 * AlarmStorePiece::kBlockRecords;
// Below this many alarms a search is quicker on one thread than the threads take to start.
constexpr std::size_t kAlarmsPerThread = 50'000;
constexpr std::size_t kMostSearchThreads = 8;

std::vector<AlarmSearch::Run> CutIntoRuns(const AlarmCategoryStore& store, AlarmCategory category,
                                          std::size_t fromIndex) {
  std::vector<AlarmSearch::Run> runs;
  std::size_t listed = 0;
  for (std::size_t p = 0; p < store.PieceCount(); ++p) {
    const AlarmStorePiece& piece = store.Piece(p);
    const std::size_t members = piece.Count(category);
    if (listed + members <= fromIndex) {
      listed += members;
      continue;
    }
    std::size_t first = 0;
    if (fromIndex > listed) {
      first = piece.RecordOf(category, fromIndex - listed);
    }
    for (std::size_t record = first; record < piece.RecordCount();) {
      const std::size_t end =
          std::min(piece.RecordCount(), (record / kRunRecords + 1) * kRunRecords);
      runs.push_back({p, record, end, listed + piece.MembersBefore(category, record)});
      record = end;
    }
    listed += members;
  }
  return runs;
}

// The literal (the query, or what every match of the query's pattern holds) is looked for in the
// run's text as a whole. A literal query's hit counts for the record whose line holds it whole; a
// pattern's hit makes its line a candidate that the pattern itself decides.
void ScanRunForLiteral(const AlarmSearch::State& state, const TextQuery& query,
                       const AlarmSearch::Run& run, MatchSet& matches) {
  const bool pattern = query.Options().regularExpression;
  const AlarmStorePiece& piece = state.store->Piece(run.piece);
  const char* const base = state.store->Text() + piece.Base();
  const std::size_t runStart = piece.RecordStart(run.firstRecord);
  const std::string_view text(base + runStart, piece.RecordStart(run.endRecord) - runStart);
  const LiteralScan& literal = *state.literal;
  // The list index of record `counted`.
  std::size_t counted = run.firstRecord;
  std::size_t index = run.firstIndex;
  std::size_t from = 0;
  std::size_t record = run.firstRecord;
  for (std::size_t hit; (hit = literal.Find(text, from)) != std::string_view::npos;) {
    record = piece.RecordHolding(runStart + hit, record, run.endRecord);
    const std::string_view line = piece.Line(state.store->Text(), record);
    const std::size_t lineStart = static_cast<std::size_t>(line.data() - base) - runStart;
    const bool inCategory = piece.InCategory(record, state.category);
    const bool fits = hit + literal.Length() <= lineStart + line.size();
    if (inCategory && fits && (!pattern || query.Matches(line))) {
      if (state.category == AlarmCategory::All) {
        index += record - counted;
      } else {
        for (; counted < record; ++counted) index += piece.InCategory(counted, state.category);
      }
      counted = record;
      matches.SetShared(index);
    } else if (inCategory && !fits) {
      from = hit + 1;  // across the line's end: a later hit in the same line may still fit
      continue;
    }
    if (record + 1 >= run.endRecord) break;
    from = piece.RecordStart(record + 1) - runStart;
    ++record;
  }
}

void MatchRunByLine(const AlarmSearch::State& state, const TextQuery& query,
                    const AlarmSearch::Run& run, MatchSet& matches) {
  const AlarmStorePiece& piece = state.store->Piece(run.piece);
  const char* text = state.store->Text();
  std::size_t index = run.firstIndex;
  for (std::size_t record = run.firstRecord; record < run.endRecord; ++record) {
    if (!piece.InCategory(record, state.category)) continue;
    if (query.Matches(piece.Line(text, record))) matches.SetShared(index);
    ++index;
  }
}

void SearchRun(const AlarmSearch::State& state, const TextQuery& query, const AlarmSearch::Run& run,
               MatchSet& matches) {
  if (state.literal) {
    ScanRunForLiteral(state, query, run, matches);
  } else {
    MatchRunByLine(state, query, run, matches);
  }
}

void SearchRuns(AlarmSearch::State& state) {
  // A pattern of the thread's own: threads that share one compiled pattern wait for each other on
  // its cache.
  const TextQuery own(state.query->Text(), state.query->Options());
  for (;;) {
    if (state.cancelled.load(std::memory_order_relaxed)) return;
    const std::size_t next = state.nextRun.fetch_add(1, std::memory_order_relaxed);
    if (next >= state.runs.size()) return;
    SearchRun(state, own, state.runs[next], state.matches);
    if (state.runsDone.fetch_add(1, std::memory_order_acq_rel) + 1 == state.runs.size()) {
      state.matches.Seal();
      state.finished.store(true, std::memory_order_release);
      if (state.onDone) state.onDone();
    }
  }
}

// The scan for a literal query, or for what every match of a pattern holds (none when a pattern
// needs nothing in particular), its rare byte judged on the start of the day's text.
std::shared_ptr<const LiteralScan> LiteralFor(const AlarmCategoryStore& store,
                                              const TextQuery& query) {
  if (query.Empty() || !query.Valid()) return nullptr;
  std::string_view sample;
  for (std::size_t p = 0; p < store.PieceCount() && sample.empty(); ++p) {
    const AlarmStorePiece& piece = store.Piece(p);
    const std::size_t records = std::min<std::size_t>(piece.RecordCount(), 4096);
    sample = std::string_view(store.Text() + piece.Base(), piece.RecordStart(records));
  }
  if (!query.Options().regularExpression) {
    return std::make_shared<LiteralScan>(query.Text(), query.Options().matchCase, sample);
  }
  const std::string required = RequiredLiteral(query.Text(), query.Options(), sample);
  if (required.empty()) return nullptr;
  return std::make_shared<LiteralScan>(required, false, sample);
}

std::shared_ptr<AlarmSearch::State> MakeState(const AlarmCategoryStore& store,
                                              AlarmCategory category,
                                              std::shared_ptr<const TextQuery> query) {
  auto state = std::make_shared<AlarmSearch::State>();
  state->store = &store;
  state->category = category;
  state->query = std::move(query);
  state->runs = CutIntoRuns(store, category, 0);
  state->literal = LiteralFor(store, *state->query);
  state->matches = MatchSet(store.Count(category));
  return state;
}

}  // namespace

std::size_t SearchThreadCount(std::size_t alarms, std::size_t processors) {
  return std::clamp<std::size_t>(
      alarms / kAlarmsPerThread, 1,
      std::min(std::max<std::size_t>(processors, 1), kMostSearchThreads));
}

MatchSet SearchAlarms(const AlarmCategoryStore& store, AlarmCategory category,
                      const TextQuery& query, std::size_t threads) {
  AlarmSearch search;
  // The caller keeps the query alive for the whole call.
  search.Start(store, category, std::shared_ptr<const TextQuery>(&query, [](const TextQuery*) {}),
               threads, nullptr);
  return search.TakeResult();
}

std::optional<std::size_t> FindAlarmFrom(const AlarmCategoryStore& store, AlarmCategory category,
                                         const TextQuery& query, std::size_t from,
                                         SearchDirection direction) {
  const std::size_t count = store.Count(category);
  if (count == 0 || query.Empty() || !query.Valid()) return std::nullopt;
  if (direction == SearchDirection::Forward) {
    // Walk the pieces' records from the one that holds `from`: Line() would look each up anew.
    std::size_t listed = 0;
    for (std::size_t p = 0; p < store.PieceCount(); ++p) {
      const AlarmStorePiece& piece = store.Piece(p);
      const std::size_t members = piece.Count(category);
      if (listed + members <= from) {
        listed += members;
        continue;
      }
      std::size_t index = std::max(from, listed);
      for (std::size_t record = piece.RecordOf(category, index - listed);
           record < piece.RecordCount(); ++record) {
        if (!piece.InCategory(record, category)) continue;
        if (query.Matches(piece.Line(store.Text(), record))) return index;
        ++index;
      }
      listed += members;
    }
    return std::nullopt;
  }
  for (std::size_t index = std::min(from, count - 1) + 1; index-- > 0;) {
    if (query.Matches(store.Line(category, index))) return index;
  }
  return std::nullopt;
}

void ExtendMatches(const AlarmCategoryStore& store, AlarmCategory category, const TextQuery& query,
                   MatchSet& matches) {
  const std::size_t from = matches.Size();
  if (from >= store.Count(category)) return;
  AlarmSearch::State state;
  state.store = &store;
  state.category = category;
  state.query = std::shared_ptr<const TextQuery>(&query, [](const TextQuery*) {});
  state.runs = CutIntoRuns(store, category, from);
  MatchSet added(store.Count(category));
  state.literal = LiteralFor(store, query);
  for (const AlarmSearch::Run& run : state.runs) SearchRun(state, query, run, added);
  for (std::size_t index = from; index < added.Size(); ++index) matches.Append(added.Test(index));
}

void AlarmSearch::Start(const AlarmCategoryStore& store, AlarmCategory category,
                        std::shared_ptr<const TextQuery> query, std::size_t threads,
                        std::function<void()> onDone) {
  Cancel();
  m_state = MakeState(store, category, std::move(query));
  m_state->onDone = std::move(onDone);
  if (m_state->runs.empty()) {
    m_state->matches.Seal();
    m_state->finished.store(true, std::memory_order_release);
    if (m_state->onDone) m_state->onDone();
    return;
  }
  threads = std::clamp<std::size_t>(threads, 1, m_state->runs.size());
  for (std::size_t t = 0; t < threads; ++t) {
    try {
      m_threads.emplace_back([state = m_state] { SearchRuns(*state); });
    } catch (const std::system_error&) {
      break;  // the threads made so far share the runs
    }
  }
  if (m_threads.empty()) SearchRuns(*m_state);
}

void AlarmSearch::Join() {
  for (std::thread& thread : m_threads) thread.join();
  m_threads.clear();
}

void AlarmSearch::Cancel() {
  if (m_state) m_state->cancelled.store(true, std::memory_order_relaxed);
  Join();
  m_state.reset();
}

double AlarmSearch::Progress() const {
  if (!m_state || m_state->runs.empty()) return 1.0;
  return static_cast<double>(m_state->runsDone.load(std::memory_order_relaxed)) /
         static_cast<double>(m_state->runs.size());
}

MatchSet AlarmSearch::TakeResult() {
  if (!m_state) return MatchSet();
  Join();
  MatchSet result;
  if (Finished()) result = std::move(m_state->matches);
  m_state.reset();
  return result;
}
