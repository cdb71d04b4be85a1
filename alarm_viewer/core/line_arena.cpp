#include "alarm_viewer/core/line_arena.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

LineArena::Block LineArena::NewSharedBlock() {
  void* block = std::aligned_alloc(kBlockSize, kBlockSize);
  if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: without huge pages the block works the same.
  madvise(block, kBlockSize, MADV_HUGEPAGE);
#endif
  return Block(static_cast<char*>(block));
}

std::string_view LineArena::Append(std::string_view line) {
  if (line.empty()) return {};
  char* target = nullptr;
  if (line.size() >= kOwnBlockLength) {
    void* block = std::malloc(line.size());
    if (!block) throw std::bad_alloc();
    m_blocks.emplace_back(static_cast<char*>(block));
    target = m_blocks.back().get();
  } else {
    if (line.size() > m_freeLength) {
      m_blocks.push_back(NewSharedBlock());
      m_free = m_blocks.back().get();
      m_freeLength = kBlockSize;
    }
    target = m_free;
    m_free += line.size();
    m_freeLength -= line.size();
  }
  std::memcpy(target, line.data(), line.size());
  return {target, line.size()};
}

void LineArena::Clear() {
  std::vector<Block>().swap(m_blocks);
  m_free = nullptr;
  m_freeLength = 0;
}
