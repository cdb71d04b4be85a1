/*
 * Checks that RequestFrameReader cuts a byte stream back into request bodies however the bytes are
 * split, and that a bad length ends the stream. Frame builds the input, and Feed passes it to
 * Append in chosen pieces and collects what Next returns. The split test runs one stream through
 * several patterns of pieces; the other tests drive the reader by hand to look at its state
 * between calls.
 */
#include "daemons/server/request_frame_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace daemons {
namespace {

using Bytes = std::vector<unsigned char>;

// Writes the 4-byte big-endian length by hand, so the expected format does not depend on the
// server's own writer. A body of 300 bytes gets the prefix 00 00 01 2C.
Bytes Frame(const std::string& body) {
  const auto n = static_cast<std::uint32_t>(body.size());
  Bytes bytes(4 + body.size());
  bytes[0] = static_cast<unsigned char>(n >> 24);
  bytes[1] = static_cast<unsigned char>(n >> 16);
  bytes[2] = static_cast<unsigned char>(n >> 8);
  bytes[3] = static_cast<unsigned char>(n);
  std::copy(body.begin(), body.end(), bytes.begin() + 4);
  return bytes;
}

// Feeds the stream in pieces of the given sizes (the last size repeats) and collects the bodies.
std::vector<std::string> Feed(const Bytes& stream, std::vector<std::size_t> pieces,
                              RequestFrameReader& reader) {
  std::vector<std::string> bodies;
  std::size_t offset = 0, index = 0;
  while (offset < stream.size()) {
    // Pieces {3, 1, 7} give reads of 3, 1, 7, 7 and so on, the last one cut to what remains. The
    // list must not be empty and its last size must not be 0, or the loop would not work through
    // the stream.
    const std::size_t size =
        std::min(pieces[std::min(index++, pieces.size() - 1)], stream.size() - offset);
    // One piece can complete several frames, so the reader is emptied after each append.
    reader.Append(stream.data() + offset, size);
    offset += size;
    while (auto body = reader.Next()) bodies.emplace_back(body->begin(), body->end());
  }
  return bodies;
}

struct SplitCase {
  const char* name;
  std::vector<std::size_t> pieces;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in messages instead
// of its raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << c.name;
}

class FrameSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FrameSplitTest, BodiesComeOutWholeAndInOrderHoweverTheBytesArrive) {
  // The four frames take 9, 4, 304 and 7 bytes, 324 in all, so a piece size of 100000 delivers
  // them in one go.
  Bytes stream;
  for (const std::string& body :
       {std::string("first"), std::string(), std::string(300, 'x'), std::string("\0\1\2", 3)}) {
    const Bytes frame = Frame(body);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  RequestFrameReader reader;
  const auto bodies = Feed(stream, GetParam().pieces, reader);
  ASSERT_EQ(bodies.size(), 4u) << GetParam().name;
  EXPECT_EQ(bodies[0], "first");
  EXPECT_EQ(bodies[1], "");
  EXPECT_EQ(bodies[2], std::string(300, 'x'));
  EXPECT_EQ(bodies[3], std::string("\0\1\2", 3));
  EXPECT_EQ(reader.Pending(), 0u);
  EXPECT_FALSE(reader.Broken());
}

INSTANTIATE_TEST_SUITE_P(Splits, FrameSplitTest,
                         ::testing::Values(SplitCase{"all at once", {100000}},
                                           SplitCase{"byte by byte", {1}},
                                           SplitCase{"length split 3+1", {3, 1, 7}},
                                           SplitCase{"odd pieces", {5, 2, 11, 64}}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "length
                           // split 3+1" becomes "length_split_3_1".
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(RequestFrameReaderTest, LengthAboveTheLimitBreaksTheStreamForGood) {
  RequestFrameReader reader;
  Bytes stream = Frame("ok");
  // A body of exactly the limit must still pass; only a longer one breaks the stream.
  const Bytes limitFrame = Frame(std::string(kFrameLengthLimit, 'a'));
  stream.insert(stream.end(), limitFrame.begin(), limitFrame.end());
  const Bytes oversized{0x00, 0x00, 0x80, 0x00};  // 32768
  stream.insert(stream.end(), oversized.begin(), oversized.end());
  const Bytes after = Frame("never");
  stream.insert(stream.end(), after.begin(), after.end());

  reader.Append(stream.data(), stream.size());
  EXPECT_EQ(reader.Next()->size(), 2u);
  EXPECT_EQ(reader.Next()->size(), kFrameLengthLimit);
  // The bad length alone is enough to act on: the stream does not wait for its body.
  EXPECT_TRUE(reader.FrameReady());
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_FALSE(reader.FrameReady());
  EXPECT_TRUE(reader.Broken());
  // Even a well-formed frame that arrives later is not returned, since a broken reader does not
  // recover.
  reader.Append(after.data(), after.size());
  EXPECT_FALSE(reader.Next().has_value());
}

TEST(RequestFrameReaderTest, IncompleteFrameWaitsForTheRest) {
  RequestFrameReader reader;
  const Bytes frame = Frame("abcdef");
  // Seven bytes are the whole prefix and "abc", half of the body. Pending counts the prefix too,
  // so it reports 7 and not 3.
  reader.Append(frame.data(), 7);
  EXPECT_FALSE(reader.FrameReady());
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_EQ(reader.Pending(), 7u);
  reader.Append(frame.data() + 7, frame.size() - 7);
  EXPECT_TRUE(reader.FrameReady());
  EXPECT_EQ(reader.Next().value(), Bytes({'a', 'b', 'c', 'd', 'e', 'f'}));
  EXPECT_FALSE(reader.FrameReady());
}

}  // namespace
}  // namespace daemons
