#pragma once
// AlarmSearch: finds which of a category's alarms match a query, on worker threads, over the
// store as it stands. The store must not change while a search runs: whoever changes it (a read,
// a followed log's new lines, another filter) cancels and joins the search first (Cancel).
//
// The category's records are cut into runs of a few thousand at block boundaries of the store's
// pieces, so that every run knows at once where its alarms stand in the list; the threads take
// runs in turn until none is left, setting the bits of one MatchSet. A cancelled search stops
// within one run.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "alarm_viewer/core/alarm_category.h"
#include "alarm_viewer/core/alarm_category_store.h"
#include "alarm_viewer/core/literal_scan.h"
#include "alarm_viewer/core/match_set.h"
#include "alarm_viewer/core/text_query.h"

// How many threads search a listing of `alarms` alarms with `processors` processors for them.
std::size_t SearchThreadCount(std::size_t alarms, std::size_t processors);

// The whole search on `threads` threads, waited for: for the tests and the benchmark.
MatchSet SearchAlarms(const AlarmCategoryStore& store, AlarmCategory category,
                      const TextQuery& query, std::size_t threads);

// The first alarm of the category at or after `from` (forward) or at or before it that matches,
// found by walking the list from there on the calling thread: the next match is there before a
// whole count could be made. nullopt when there is none up to the list's end (or start).
enum class SearchDirection { Forward, Backward };
std::optional<std::size_t> FindAlarmFrom(const AlarmCategoryStore& store, AlarmCategory category,
                                         const TextQuery& query, std::size_t from,
                                         SearchDirection direction);

// The matches of the alarms listed after the set's end (a followed log's new ones) added to it.
void ExtendMatches(const AlarmCategoryStore& store, AlarmCategory category, const TextQuery& query,
                   MatchSet& matches);

class AlarmSearch {
 public:
  AlarmSearch() = default;
  ~AlarmSearch() { Cancel(); }
  AlarmSearch(const AlarmSearch&) = delete;
  AlarmSearch& operator=(const AlarmSearch&) = delete;

  // Starts a search and returns at once; a running one is cancelled first. onDone runs once, on a
  // worker thread, when every run has been searched (never for a cancelled search): it may only
  // hand the news to the user-interface thread.
  void Start(const AlarmCategoryStore& store, AlarmCategory category,
             std::shared_ptr<const TextQuery> query, std::size_t threads,
             std::function<void()> onDone);
  // Stops the search and waits for its threads; the result is dropped.
  void Cancel();
  bool Running() const { return !m_threads.empty() && !Finished(); }
  bool Finished() const { return m_state && m_state->finished.load(std::memory_order_acquire); }
  // The share of the alarms searched so far, 0 to 1.
  double Progress() const;
  // A finished search's matches (joins its threads); an empty set otherwise.
  MatchSet TakeResult();

  struct Run {
    std::size_t piece;
    std::size_t firstRecord;
    std::size_t endRecord;
    std::size_t firstIndex;  // the list index of the run's first member of the category
  };
  struct State {
    const AlarmCategoryStore* store = nullptr;
    AlarmCategory category = AlarmCategory::All;
    std::shared_ptr<const TextQuery> query;
    std::shared_ptr<const LiteralScan> literal;  // for a literal query
    std::vector<Run> runs;
    MatchSet matches;
    std::atomic<std::size_t> nextRun{0};
    std::atomic<std::size_t> runsDone{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::function<void()> onDone;
  };

 private:
  void Join();

  std::shared_ptr<State> m_state;
  std::vector<std::thread> m_threads;
};
