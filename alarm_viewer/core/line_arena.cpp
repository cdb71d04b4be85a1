#include "alarm_viewer/core/line_arena.h"

#include <cstring>

std::string_view LineArena::Append(std::string_view line) {
  if (line.empty()) return {};
  char* target = nullptr;
  if (line.size() >= kOwnBlockLength) {
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(line.size()));
    target = m_blocks.back().get();
  } else {
    if (line.size() > m_freeLength) {
      m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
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
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_free = nullptr;
  m_freeLength = 0;
}
