#include "alarm_viewer/core/line_arena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

LineArena::Block LineArena::NewSharedBlock() {
  void* block = std::aligned_alloc(kBlockSize, kBlockSize);
  if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: without huge pages the block works the same.
  madvise(block, kBlockSize, MADV_HUGEPAGE);
#endif
  return Block(static_cast<char*>(block));
}

void* LineArena::Allocate(std::size_t bytes, std::size_t alignment) {
  if (bytes >= kOwnBlockLength) {
    // malloc's blocks are aligned for any object.
    Block block(static_cast<char*>(std::malloc(bytes)));
    if (!block) throw std::bad_alloc();
    m_blocks.push_back(std::move(block));
    return m_blocks.back().get();
  }
  // A power of two: the padding up to its next multiple needs no division.
  const std::size_t padding = (0 - reinterpret_cast<std::uintptr_t>(m_free)) & (alignment - 1);
  if (m_free == nullptr || bytes + padding > m_freeLength) {
    m_blocks.push_back(NewSharedBlock());
    m_free = m_blocks.back().get();
    m_freeLength = kBlockSize;
  } else {
    m_free += padding;
    m_freeLength -= padding;
  }
  void* room = m_free;
  m_free += bytes;
  m_freeLength -= bytes;
  return room;
}

void LineArena::Clear() {
  std::vector<Block>().swap(m_blocks);
  m_free = nullptr;
  m_freeLength = 0;
}
