#pragma once
// ChunkedVector: an append-only sequence in fixed chunks. Growing never moves or copies what is
// held (so it never needs twice the memory), indexing is constant time, and clearing frees a few
// large chunks rather than many small blocks.

#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class ChunkedVector {
 public:
  static constexpr std::size_t kChunkShift = 14;
  static constexpr std::size_t kChunkLength = std::size_t{1} << kChunkShift;

  void PushBack(const T& value) {
    if ((m_size & (kChunkLength - 1)) == 0 && (m_size >> kChunkShift) == m_chunks.size()) {
      m_chunks.push_back(std::make_unique_for_overwrite<T[]>(kChunkLength));
    }
    m_chunks[m_size >> kChunkShift][m_size & (kChunkLength - 1)] = value;
    ++m_size;
  }
  // index < Size().
  const T& operator[](std::size_t index) const {
    return m_chunks[index >> kChunkShift][index & (kChunkLength - 1)];
  }
  std::size_t Size() const { return m_size; }
  // Frees every chunk.
  void Clear() {
    std::vector<std::unique_ptr<T[]>>().swap(m_chunks);
    m_size = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> m_chunks;
  std::size_t m_size = 0;
};
