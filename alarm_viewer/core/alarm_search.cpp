#include "alarm_viewer/core/alarm_search.h"

#include <algorithm>
#include <system_error>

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

void SearchRun(const AlarmSearch::State& state, const AlarmSearch::Run& run, MatchSet& matches) {
  const AlarmStorePiece& piece = state.store->Piece(run.piece);
  const char* text = state.store->Text();
  std::size_t index = run.firstIndex;
  for (std::size_t record = run.firstRecord; record < run.endRecord; ++record) {
    if (!piece.InCategory(record, state.category)) continue;
    if (state.query->Matches(piece.Line(text, record))) matches.SetShared(index);
    ++index;
  }
}

void SearchRuns(AlarmSearch::State& state) {
  for (;;) {
    if (state.cancelled.load(std::memory_order_relaxed)) return;
    const std::size_t next = state.nextRun.fetch_add(1, std::memory_order_relaxed);
    if (next >= state.runs.size()) return;
    SearchRun(state, state.runs[next], state.matches);
    if (state.runsDone.fetch_add(1, std::memory_order_acq_rel) + 1 == state.runs.size()) {
      state.matches.Seal();
      state.finished.store(true, std::memory_order_release);
      if (state.onDone) state.onDone();
    }
  }
}

std::shared_ptr<AlarmSearch::State> MakeState(const AlarmCategoryStore& store,
                                              AlarmCategory category,
                                              std::shared_ptr<const TextQuery> query) {
  auto state = std::make_shared<AlarmSearch::State>();
  state->store = &store;
  state->category = category;
  state->query = std::move(query);
  state->runs = CutIntoRuns(store, category, 0);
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
  for (const AlarmSearch::Run& run : state.runs) SearchRun(state, run, added);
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
