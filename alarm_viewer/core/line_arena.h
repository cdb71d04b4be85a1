#pragma once
// LineArena holds the memory of one read: the characters of many lines, each once, and the chunks
// of the store's record lists, in large blocks that never move. What Append and Allocate hand out
// stays valid until Clear. Growing never copies what is already held, so a read never needs twice
// the memory of its lines. Blocks are huge-page sized and aligned, and the system is asked to back
// them with huge pages where it can, so filling a large day costs few page faults.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class LineArena {
 public:
  // Requests at least this long get a block of their own, so a block wastes little at its end.
  static constexpr std::size_t kBlockSize = std::size_t{2} << 20;
  static constexpr std::size_t kOwnBlockLength = kBlockSize / 16;

  LineArena() = default;
  LineArena(const LineArena&) = delete;
  LineArena& operator=(const LineArena&) = delete;

  // A copy of line, owned by the arena. Inline: a read appends every line it keeps.
  std::string_view Append(std::string_view line) {
    if (line.empty()) return {};
    char* target = nullptr;
    if (line.size() <= m_freeLength && line.size() < kOwnBlockLength) {
      target = m_free;
      m_free += line.size();
      m_freeLength -= line.size();
    } else {
      target = static_cast<char*>(Allocate(line.size(), 1));
    }
    std::memcpy(target, line.data(), line.size());
    return {target, line.size()};
  }
  // A copy of line behind its length, owned by the arena: one pointer to keep per line instead of
  // a view, half the size. The length goes first, 7 bits a byte from the lowest, the high bit set
  // on every byte but the last, so lines of any length and content fit. Inline like Append.
  const char* AppendCounted(std::string_view line) {
    unsigned char prefix[10];
    std::size_t prefixLength = 0;
    std::size_t rest = line.size();
    do {
      prefix[prefixLength++] = static_cast<unsigned char>((rest & 0x7f) | (rest > 0x7f ? 0x80 : 0));
      rest >>= 7;
    } while (rest != 0);
    const std::size_t total = prefixLength + line.size();
    char* target = nullptr;
    if (total <= m_freeLength && total < kOwnBlockLength) {
      target = m_free;
      m_free += total;
      m_freeLength -= total;
    } else {
      target = static_cast<char*>(Allocate(total, 1));
    }
    std::memcpy(target, prefix, prefixLength);
    if (!line.empty()) std::memcpy(target + prefixLength, line.data(), line.size());
    return target;
  }
  // The line that AppendCounted returned `counted` for.
  static std::string_view CountedLine(const char* counted) {
    std::size_t length = 0;
    unsigned shift = 0;
    unsigned char byte = 0;
    do {
      byte = static_cast<unsigned char>(*counted++);
      length |= static_cast<std::size_t>(byte & 0x7f) << shift;
      shift += 7;
    } while ((byte & 0x80) != 0);
    return {counted, length};
  }
  // Uninitialised room for `bytes` bytes at a multiple of `alignment` (a power of two no larger
  // than alignof(std::max_align_t)), owned by the arena.
  void* Allocate(std::size_t bytes, std::size_t alignment);
  // Frees every block; everything handed out becomes invalid.
  void Clear();

 private:
  struct BlockFree {
    void operator()(char* block) const { std::free(block); }
  };
  using Block = std::unique_ptr<char, BlockFree>;
  static Block NewSharedBlock();

  std::vector<Block> m_blocks;
  char* m_free = nullptr;  // the unused tail of the newest shared block
  std::size_t m_freeLength = 0;
};
