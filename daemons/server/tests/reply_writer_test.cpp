/*
 * Pins the byte layout of each kind of reply field, the limit on strings and the frame prefix, by
 * comparing the writer's output with bytes written out by hand.
 */
#include "daemons/server/reply_writer.h"

#include <gtest/gtest.h>

namespace daemons {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(ReplyWriterTest, FieldsAreEncodedAsTheClientsReadThem) {
  struct Case {
    const char* what;
    void (*put)(ReplyWriter&);
    Bytes bytes;
  };
  // A uint16 takes four bytes on the wire but keeps only its low 16 bits: 70000 is 0x11170, so
  // 0x1170 is sent, and -1 becomes 0xFFFF. The string with a NUL is given an explicit length, as a
  // plain literal would end at the NUL.
  const Case cases[] = {
      {"int32 -2", [](ReplyWriter& w) { w.PutInt32(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
      {"uint16 70000", [](ReplyWriter& w) { w.PutUInt16(70000); }, {0x00, 0x00, 0x11, 0x70}},
      {"uint16 -1", [](ReplyWriter& w) { w.PutUInt16(-1); }, {0x00, 0x00, 0xFF, 0xFF}},
      {"bool true", [](ReplyWriter& w) { w.PutBool(true); }, {0x01}},
      {"bool false", [](ReplyWriter& w) { w.PutBool(false); }, {0x00}},
      {"string abc", [](ReplyWriter& w) { w.PutString("abc"); }, {0x00, 0x03, 'a', 'b', 'c'}},
      {"empty string", [](ReplyWriter& w) { w.PutString(""); }, {0x00, 0x00}},
      {"string with NUL",
       [](ReplyWriter& w) { w.PutString(std::string_view("a\0b", 3)); },
       {0x00, 0x03, 'a', 0x00, 'b'}},
  };
  for (const Case& c : cases) {
    ReplyWriter writer;
    c.put(writer);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.what;
  }
}

TEST(ReplyWriterTest, StringTooLongForItsLengthFieldIsRefusedWhole) {
  ReplyWriter writer;
  EXPECT_TRUE(writer.PutString(std::string(kWireStringLimit, 'x')));
  EXPECT_EQ(writer.Size(), 2 + kWireStringLimit);
  writer.Clear();
  EXPECT_FALSE(writer.PutString(std::string(kWireStringLimit + 1, 'x')));
  // Not even the length field may be left behind, or later fields would be misread.
  EXPECT_EQ(writer.Size(), 0u);
}

TEST(ReplyWriterTest, FrameIsTheBigEndianLengthThenTheBody) {
  EXPECT_EQ(FrameOf(Bytes(8, 7)), Bytes({0, 0, 0, 8, 7, 7, 7, 7, 7, 7, 7, 7}));
}

}  // namespace
}  // namespace daemons
