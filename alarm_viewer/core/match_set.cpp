/*
 * Stores matches as bits in 64-bit words, with a running count in front of every eight words. A
 * set is filled either by SetShared and then one Seal, or by Append, which keeps the counts
 * current itself. Rank starts from a block's count and adds popcounts, Select searches the counts
 * and then the words, and both neighbour searches combine the two.
 */
#include "alarm_viewer/core/match_set.h"

#include <algorithm>
#include <atomic>
#include <bit>

MatchSet::MatchSet(std::size_t size) : m_size(size), m_words((size + 63) / 64) {}

void MatchSet::SetShared(std::size_t index) {
  // The atomic OR keeps threads that share a word from losing each other's bits. Relaxed order
  // publishes nothing more, so the threads must be joined or otherwise synchronised before Seal.
  std::atomic_ref<std::uint64_t>(m_words[index / 64])
      .fetch_or(std::uint64_t{1} << (index % 64), std::memory_order_relaxed);
}

void MatchSet::Seal() {
  m_blockCounts.clear();
  std::size_t count = 0;
  for (std::size_t word = 0; word < m_words.size(); ++word) {
    if (word % kWordsPerBlock == 0) m_blockCounts.push_back(static_cast<std::uint32_t>(count));
    count += static_cast<std::size_t>(std::popcount(m_words[word]));
  }
  m_count = count;
}

void MatchSet::Append(bool matches) {
  const std::size_t index = m_size++;
  if (index % 64 == 0) {
    // Index 512 opens word 8 and with it a new block, whose count must be taken before this alarm
    // is added.
    if ((index / 64) % kWordsPerBlock == 0) {
      m_blockCounts.push_back(static_cast<std::uint32_t>(m_count));
    }
    m_words.push_back(0);
  }
  if (matches) {
    m_words[index / 64] |= std::uint64_t{1} << (index % 64);
    ++m_count;
  }
}

std::size_t MatchSet::Rank(std::size_t index) const {
  // Also keeps index == Size() from reading past the last word when the size is a multiple of 64.
  if (index >= m_size) return m_count;
  const std::size_t word = index / 64;
  std::size_t rank = m_blockCounts[word / kWordsPerBlock];
  for (std::size_t w = word - word % kWordsPerBlock; w < word; ++w) {
    rank += static_cast<std::size_t>(std::popcount(m_words[w]));
  }
  // Index 70 is bit 6 of word 1: the mask 63 keeps the bits of alarms 64 to 69.
  const std::uint64_t below = (std::uint64_t{1} << (index % 64)) - 1;
  return rank + static_cast<std::size_t>(std::popcount(m_words[word] & below));
}

std::size_t MatchSet::Select(std::size_t k) const {
  // The last block with at most k matches before it holds the k-th.
  const auto after = std::upper_bound(m_blockCounts.begin(), m_blockCounts.end(), k);
  // The first count is 0, so the result is never before block 0. With counts 0, 3, 3, 5 and k = 3
  // this gives block 2, passing over the block without matches.
  const std::size_t block = static_cast<std::size_t>(after - m_blockCounts.begin()) - 1;
  std::size_t left = k - m_blockCounts[block];
  // Only k < Count() ends this loop.
  for (std::size_t word = block * kWordsPerBlock;; ++word) {
    std::uint64_t bits = m_words[word];
    const std::size_t here = static_cast<std::size_t>(std::popcount(bits));
    if (left >= here) {
      left -= here;
      continue;
    }
    // Each step clears the lowest set bit: 0b10110 with one left becomes 0b10100, whose lowest bit
    // is 2.
    for (; left > 0; --left) bits &= bits - 1;
    return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }
}

std::optional<std::size_t> MatchSet::NextFrom(std::size_t index) const {
  if (index >= m_size) return std::nullopt;
  // The number of matches before index is also the zero-based number of the first match at or
  // after it.
  const std::size_t rank = Rank(index);
  if (rank >= m_count) return std::nullopt;
  return Select(rank);
}

std::optional<std::size_t> MatchSet::PreviousFrom(std::size_t index) const {
  if (m_size == 0) return std::nullopt;
  // The added 1 counts index itself; the clamp comes first, so an index past the end means the
  // last alarm.
  const std::size_t rank = Rank(std::min(index, m_size - 1) + 1);
  if (rank == 0) return std::nullopt;
  return Select(rank - 1);
}
