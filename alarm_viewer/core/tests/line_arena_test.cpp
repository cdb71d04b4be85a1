/*
 * Fills an arena with lines, raw room and the chunks of a vector in turn, then checks that nothing
 * was moved or overwritten. Views and pointers are kept during the filling and compared only after
 * it, because a later request could damage an earlier line.
 */
#include "alarm_viewer/core/line_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "alarm_viewer/core/chunked_vector.h"

namespace {

TEST(LineArenaTest, RoomIsAlignedAndNeverOverlapsTheLines) {
  LineArena arena;
  std::vector<std::string> lines;
  std::vector<std::string_view> kept;
  std::vector<std::pair<std::uint64_t*, std::uint64_t>> rooms;
  // Odd line lengths between the requests, enough of them to fill several blocks, and requests
  // large enough for blocks of their own.
  for (std::uint64_t i = 0; i < 40000; ++i) {
    lines.push_back(std::string(i % 97 + 1, static_cast<char>('a' + i % 26)));
    kept.push_back(arena.Append(lines.back()));
    if (i % 100 == 0) {
      // Every thousandth step asks for a block-sized piece, the other requests for 24 bytes.
      const std::size_t bytes = i % 1000 == 0 ? LineArena::kOwnBlockLength : 24;
      auto* room = static_cast<std::uint64_t*>(arena.Allocate(bytes, alignof(std::uint64_t)));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(room) % alignof(std::uint64_t), 0u) << i;
      // Fills the room to its last byte, so that any overlap with a line would spoil that line.
      std::memset(room, 0xff, bytes);
      room[0] = i;
      rooms.emplace_back(room, i);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(kept[i], lines[i]) << i;
  for (const auto& [room, value] : rooms) ASSERT_EQ(room[0], value);
  EXPECT_TRUE(arena.Append("").empty());
}

TEST(LineArenaTest, CountedLinesOfEveryLengthComeBackWhole) {
  LineArena arena;
  std::vector<std::string> lines;
  // The lengths lie on both sides of 128 and 16384, where a slip in the stored count is most
  // likely to show.
  for (std::size_t length : {0, 1, 2, 126, 127, 128, 129, 16383, 16384, 16385, 70000}) {
    lines.push_back(std::string(length, static_cast<char>('a' + length % 26)));
  }
  // The explicit length 5 is needed because the NUL byte would otherwise end the string at once.
  lines.push_back(std::string("\0\r\n\x80\xff", 5));
  lines.push_back(std::string(LineArena::kOwnBlockLength + 3, 'x'));  // a block of its own
  // Enough short ones after them to run over several shared blocks.
  for (int i = 0; i < 60000; ++i) lines.push_back(std::string(i % 131, static_cast<char>(i)));
  std::vector<const char*> kept;
  // Keeps the bare pointer, so the length has to come back from the arena.
  for (const std::string& line : lines) kept.push_back(arena.AppendCounted(line));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(LineArena::CountedLine(kept[i]), lines[i]) << i;
  }
}

TEST(LineArenaTest, ChunkedVectorKeepsOrderAcrossChunksAndClears) {
  LineArena arena;
  ChunkedVector<std::uint32_t> numbers(arena);
  // Three full chunks and five elements in a fourth.
  const std::size_t count = 3 * ChunkedVector<std::uint32_t>::kChunkLength + 5;
  for (std::size_t i = 0; i < count; ++i) {
    numbers.PushBack(static_cast<std::uint32_t>(i * 7));
    arena.Append("odd");  // lines between the chunks
  }
  ASSERT_EQ(numbers.Size(), count);
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(numbers[i], i * 7) << i;
  // The vector's chunks lie in the arena, so it is emptied before the arena is.
  numbers.Clear();
  arena.Clear();
  numbers.PushBack(42);
  EXPECT_EQ(numbers.Size(), 1u);
  EXPECT_EQ(numbers[0], 42u);
}

}  // namespace
