/*
 * Converts between list rows and category indexes: without a match set the two are equal,
 * otherwise the set's Select and Rank do the mapping.
 */
#include "alarm_viewer/core/alarm_listing.h"

#include <algorithm>

#include "alarm_viewer/core/category_selection.h"

std::int64_t AlarmListing::Count() const {
  if (m_only != nullptr) return static_cast<std::int64_t>(m_only->Count());
  return static_cast<std::int64_t>(m_store.Count(m_category));
}

std::size_t AlarmListing::CategoryIndex(std::int64_t row) const {
  const auto index = static_cast<std::size_t>(row);
  return m_only != nullptr ? m_only->Select(index) : index;
}

std::int64_t AlarmListing::RowOf(std::size_t categoryIndex) const {
  if (m_only == nullptr) return static_cast<std::int64_t>(categoryIndex);
  // With matches at 2, 5 and 9, index 7 gives row 2; an index past the set is cut to its size and
  // gives 3.
  return static_cast<std::int64_t>(m_only->Rank(std::min(categoryIndex, m_only->Size())));
}

AlarmRecord AlarmListing::Record(std::int64_t row) const {
  return m_store.Record(m_category, CategoryIndex(row));
}

AlarmListing ListingOf(const ViewerState& state) {
  // The listing keeps this pointer, so it must not outlive the state's match set.
  const MatchSet* only = state.listedMatches ? &*state.listedMatches : nullptr;
  return AlarmListing(state.store, SelectCategory(state.flags).category, only);
}
