#pragma once
// ChunkedVector: an append-only sequence in fixed chunks taken from a LineArena. Growing never
// moves or copies what is held (so it never needs twice the memory), indexing is constant time,
// and the chunks share the arena's huge-page blocks, so a long list costs few page faults. The
// arena owns the chunks: Clear the vector whenever the arena is cleared, and before it goes.

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

#include "alarm_viewer/core/line_arena.h"

template <typename T>
class ChunkedVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "the arena frees chunks without running destructors");

 public:
  static constexpr std::size_t kChunkShift = 12;
  static constexpr std::size_t kChunkLength = std::size_t{1} << kChunkShift;
  static_assert(kChunkLength * sizeof(T) < LineArena::kOwnBlockLength,
                "chunks must fit the arena's shared blocks");

  explicit ChunkedVector(LineArena& arena) : m_arena(arena) {}
  ChunkedVector(const ChunkedVector&) = delete;
  ChunkedVector& operator=(const ChunkedVector&) = delete;

  void PushBack(const T& value) {
    if ((m_size & (kChunkLength - 1)) == 0 && (m_size >> kChunkShift) == m_chunks.size()) {
      m_chunks.push_back(static_cast<T*>(m_arena.Allocate(kChunkLength * sizeof(T), alignof(T))));
    }
    new (&m_chunks[m_size >> kChunkShift][m_size & (kChunkLength - 1)]) T(value);
    ++m_size;
  }
  // index < Size().
  const T& operator[](std::size_t index) const {
    return m_chunks[index >> kChunkShift][index & (kChunkLength - 1)];
  }
  std::size_t Size() const { return m_size; }
  // Forgets every chunk; the arena frees them.
  void Clear() {
    std::vector<T*>().swap(m_chunks);
    m_size = 0;
  }

 private:
  LineArena& m_arena;
  std::vector<T*> m_chunks;
  std::size_t m_size = 0;
};
