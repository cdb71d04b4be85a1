#pragma once
// AlarmListing: the alarms the list shows, row by row: the shown category whole, or only those of
// its alarms that a text filter keeps. The pager pages over the listing's rows; a row stands for an
// index into the category (the k-th match of the filter's set), and an index of the category has a
// row (how many kept alarms come before it). Each mapping costs a constant, whatever the day's
// size.

#include <cstddef>
#include <cstdint>

#include "alarm_viewer/core/alarm_category_store.h"
#include "alarm_viewer/core/match_set.h"
#include "alarm_viewer/core/viewer_state.h"

class AlarmListing {
 public:
  // `only`, when given, covers the category's alarms (one bit each) and outlives the listing.
  AlarmListing(const AlarmCategoryStore& store, AlarmCategory category,
               const MatchSet* only = nullptr)
      : m_store(store), m_category(category), m_only(only) {}

  std::int64_t Count() const;
  // The category's index of row `row` (0 <= row < Count()).
  std::size_t CategoryIndex(std::int64_t row) const;
  // The row of the category's index: the rows listed before it, whether or not it is listed.
  std::int64_t RowOf(std::size_t categoryIndex) const;
  AlarmRecord Record(std::int64_t row) const;
  AlarmCategory Category() const { return m_category; }
  bool Filtered() const { return m_only != nullptr; }

 private:
  const AlarmCategoryStore& m_store;
  AlarmCategory m_category;
  const MatchSet* m_only;
};

// What the list shows now: the category the level flags select, narrowed by the text filter when
// one is on.
AlarmListing ListingOf(const ViewerState& state);
