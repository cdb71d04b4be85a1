#pragma once
// LineArena keeps the characters of many lines, each once, in large blocks that never move: a view
// returned by Append stays valid until Clear. Growing never copies what is already held, so a read
// never needs twice the memory of its lines. Blocks are huge-page sized and aligned, and the system
// is asked to back them with huge pages where it can, so filling a large day costs few page faults.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

class LineArena {
 public:
  LineArena() = default;
  LineArena(const LineArena&) = delete;
  LineArena& operator=(const LineArena&) = delete;

  // A copy of line, owned by the arena.
  std::string_view Append(std::string_view line);
  // Frees every block; all views handed out become invalid.
  void Clear();

 private:
  static constexpr std::size_t kBlockSize = std::size_t{2} << 20;
  // Lines at least this long get a block of their own, so a block wastes little at its end.
  static constexpr std::size_t kOwnBlockLength = kBlockSize / 16;

  struct BlockFree {
    void operator()(char* block) const { std::free(block); }
  };
  using Block = std::unique_ptr<char, BlockFree>;
  static Block NewSharedBlock();

  std::vector<Block> m_blocks;
  char* m_free = nullptr;  // the unused tail of the newest shared block
  std::size_t m_freeLength = 0;
};
