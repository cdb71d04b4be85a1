#pragma once
// MatchSet: which of the listed alarms match a query, one bit per listed alarm in the list's
// order, with a count of the matches before every 512 alarms so that "match k of n", the k-th
// match and the next match from a row are found without walking the whole list. A day of four
// million alarms takes half a megabyte, however many of them match.
//
// Several threads may set bits of one set at once (SetShared); the counts are made afterwards
// (Seal), and only a sealed set answers Rank, Select and the searches.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class MatchSet {
 public:
  MatchSet() = default;
  explicit MatchSet(std::size_t size);

  // How many listed alarms the set covers, and how many of them match.
  std::size_t Size() const { return m_size; }
  std::size_t Count() const { return m_count; }

  bool Test(std::size_t index) const { return (m_words[index / 64] >> (index % 64)) & 1; }
  // Sets a bit while other threads set others; index < Size().
  void SetShared(std::size_t index);
  // Makes the counts once every bit is set.
  void Seal();
  // Grows the set by one alarm (a followed log's new one), sealed as it stands.
  void Append(bool matches);

  // How many matches come before index (index <= Size()).
  std::size_t Rank(std::size_t index) const;
  // The index of the k-th match (k < Count()).
  std::size_t Select(std::size_t k) const;
  // The first match at or after index, or the last at or before it; nullopt when there is none.
  std::optional<std::size_t> NextFrom(std::size_t index) const;
  std::optional<std::size_t> PreviousFrom(std::size_t index) const;

 private:
  static constexpr std::size_t kWordsPerBlock = 8;  // 512 alarms per count

  std::size_t m_size = 0;
  std::size_t m_count = 0;
  std::vector<std::uint64_t> m_words;
  std::vector<std::uint32_t> m_blockCounts;  // matches before each block of kWordsPerBlock words
};
