#include "protocol/wire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Body(const MessageWriter& writer) {
  Bytes body(writer.Size());
  writer.CopyTo(body.data());
  return body;
}

// A reader over a copy of `bytes`, owned as a filled reader owns its block.
void Fill(MessageReader& reader, const Bytes& bytes) {
  auto* block = new unsigned char[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  reader.Adopt(block, static_cast<std::int32_t>(bytes.size()));
}

std::ptrdiff_t Consumed(const MessageReader& reader) {
  return reader.cursor - reader.data;
}

struct PutCase {
  const char* name;
  std::function<bool(MessageWriter&)> put;
  Bytes expected;
};

class WriterEncoding : public ::testing::TestWithParam<PutCase> {};

TEST_P(WriterEncoding, WritesExactBytes) {
  MessageWriter writer;
  EXPECT_TRUE(GetParam().put(writer));
  EXPECT_EQ(Body(writer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WriterEncoding,
    ::testing::Values(
        PutCase{"Int32Minus2",
                [](MessageWriter& w) { return w.PutInt32(-2); },
                {0xFF, 0xFF, 0xFF, 0xFE}},
        PutCase{"Int32Procedure",
                [](MessageWriter& w) { return w.PutInt32(701); },
                {0x00, 0x00, 0x02, 0xBD}},
        PutCase{"UInt16Of70000",
                [](MessageWriter& w) { return w.PutUInt16(70000); },
                {0x00, 0x00, 0x11, 0x70}},
        PutCase{"UInt16MinusOne",
                [](MessageWriter& w) { return w.PutUInt16(-1); },
                {0x00, 0x00, 0xFF, 0xFF}},
        PutCase{"NullString", [](MessageWriter& w) { return w.PutString(nullptr); }, {0x00, 0x00}},
        PutCase{"EmptyString", [](MessageWriter& w) { return w.PutString(""); }, {0x00, 0x00}},
        PutCase{"StringAbc",
                [](MessageWriter& w) { return w.PutString("abc"); },
                {0x00, 0x03, 'a', 'b', 'c'}},
        PutCase{
            "FieldsInOrder",
            [](MessageWriter& w) { return w.PutInt32(1) && w.PutString("x") && w.PutUInt16(2); },
            {0, 0, 0, 1, 0, 1, 'x', 0, 0, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageWriterChunks, SizeFollowsChunkBoundaries) {
  MessageWriter writer;
  EXPECT_EQ(writer.Size(), 0);
  Bytes block(256);
  for (int i = 0; i < 256; ++i) block[i] = static_cast<unsigned char>(i);
  ASSERT_TRUE(writer.PutBytes(block.data(), 256));
  EXPECT_EQ(writer.Size(), 256);
  const unsigned char extra = 0xAB;
  ASSERT_TRUE(writer.PutBytes(&extra, 1));
  EXPECT_EQ(writer.Size(), 257);
  Bytes body = Body(writer);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 256), block);
  EXPECT_EQ(body[256], 0xAB);
}

TEST(MessageWriterChunks, PutSpanningChunksKeepsOrder) {
  MessageWriter writer;
  Bytes first(250, 0x11);
  ASSERT_TRUE(writer.PutBytes(first.data(), 250));
  Bytes second(600);
  for (int i = 0; i < 600; ++i) second[i] = static_cast<unsigned char>(i * 7);
  ASSERT_TRUE(writer.PutBytes(second.data(), 600));
  ASSERT_EQ(writer.Size(), 850);
  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(Body(writer), expected);
}

TEST(MessageWriterChunks, FullWriterRefusesFurtherPuts) {
  MessageWriter writer;
  Bytes full(MessageWriter::kCapacity, 0x5A);
  ASSERT_TRUE(writer.PutBytes(full.data(), MessageWriter::kCapacity));
  EXPECT_EQ(writer.Size(), 4096);
  EXPECT_FALSE(writer.PutInt32(1));
  EXPECT_EQ(writer.Size(), 4096);
}

TEST(MessageWriterChunks, FailedPutLeavesWhatFitted) {
  MessageWriter writer;
  Bytes almost(MessageWriter::kCapacity - 2, 0);
  ASSERT_TRUE(writer.PutBytes(almost.data(), static_cast<int>(almost.size())));
  EXPECT_FALSE(writer.PutInt32(0x01020304));
  EXPECT_EQ(writer.Size(), 4096);
  Bytes body = Body(writer);
  EXPECT_EQ(body[4094], 0x01);
  EXPECT_EQ(body[4095], 0x02);
}

TEST(MessageWriterChunks, StringLongerThanWriterFails) {
  MessageWriter writer;
  std::string huge(70000, 'q');
  EXPECT_FALSE(writer.PutString(huge.c_str()));
  EXPECT_EQ(writer.Size(), 4096);
}

// One get on a fixed body: whether it succeeds, what it reads and how far the cursor moves.
struct GetCase {
  const char* name;
  Bytes body;
  std::function<bool(MessageReader&, std::string&)> get;
  bool succeeds;
  std::string value;  // the value read, printed; the untouched output's value on failure
  std::ptrdiff_t consumed;
};

class ReaderDecoding : public ::testing::TestWithParam<GetCase> {};

TEST_P(ReaderDecoding, ReadsAndMovesCursor) {
  const GetCase& c = GetParam();
  MessageReader reader;
  Fill(reader, c.body);
  std::string value;
  EXPECT_EQ(c.get(reader, value), c.succeeds);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(Consumed(reader), c.consumed);
}

template <typename T>
std::function<bool(MessageReader&, std::string&)> Numeric(bool (MessageReader::*get)(T&)) {
  return [get](MessageReader& reader, std::string& value) {
    T out = static_cast<T>(77);
    bool ok = (reader.*get)(out);
    value = std::to_string(out);
    return ok;
  };
}

bool ReadBool(MessageReader& reader, std::string& value) {
  bool out = false;
  bool ok = reader.GetBool(out);
  value = out ? "true" : "false";
  return ok;
}

bool ReadString(MessageReader& reader, std::string& value) {
  char* out = nullptr;
  bool ok = reader.GetString(out);
  value = out == nullptr ? "(null)" : out;
  delete[] out;
  return ok;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReaderDecoding,
    ::testing::Values(
        GetCase{"BoolNonzeroIsTrue", {0x02}, ReadBool, true, "true", 1},
        GetCase{"BoolZero", {0x00}, ReadBool, true, "false", 1},
        GetCase{"BoolEmpty", {}, ReadBool, false, "false", 0},
        GetCase{"Int32Negative",
                {0xFF, 0xFF, 0xFF, 0xFE},
                Numeric(&MessageReader::GetInt32),
                true,
                "-2",
                4},
        GetCase{"UInt32SameBytes",
                {0xFF, 0xFF, 0xFF, 0xFE},
                Numeric(&MessageReader::GetUInt32),
                true,
                "4294967294",
                4},
        GetCase{"Int32Short", {0, 0, 1}, Numeric(&MessageReader::GetInt32), false, "77", 0},
        GetCase{
            "UInt16Max", {0, 0, 0xFF, 0xFF}, Numeric(&MessageReader::GetUInt16), true, "65535", 4},
        GetCase{"UInt16AboveRangeMovesOn",
                {0x00, 0x01, 0x00, 0x00},
                Numeric(&MessageReader::GetUInt16),
                false,
                "77",
                4},
        GetCase{"UInt16NegativeMovesOn",
                {0xFF, 0xFF, 0xFF, 0xFF},
                Numeric(&MessageReader::GetUInt16),
                false,
                "77",
                4},
        GetCase{"UInt8Max", {0, 0, 0, 0xFF}, Numeric(&MessageReader::GetUInt8), true, "255", 4},
        GetCase{"UInt8AboveRangeMovesOn",
                {0, 0, 0x01, 0x00},
                Numeric(&MessageReader::GetUInt8),
                false,
                "77",
                4},
        GetCase{"StringAbc", {0, 3, 'a', 'b', 'c'}, ReadString, true, "abc", 5},
        GetCase{"StringEmptyIsAllocated", {0, 0}, ReadString, true, "", 2},
        GetCase{"StringNegativeLength", {0x80, 0x00}, ReadString, false, "(null)", 2},
        GetCase{"StringShortBody", {0, 4, 'a', 'b', 'c'}, ReadString, false, "(null)", 2},
        GetCase{"StringNoLength", {0x00}, ReadString, false, "(null)", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageReaderStrings, AfterFailedUInt16NextGetStartsFourBytesOn) {
  MessageReader reader;
  Fill(reader, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07});
  std::uint16_t value = 9;
  EXPECT_FALSE(reader.GetUInt16(value));
  EXPECT_TRUE(reader.GetUInt16(value));
  EXPECT_EQ(value, 7);
}

TEST(MessageReaderStrings, StringIntoShorterBufferHasNoTerminator) {
  MessageReader reader;
  Fill(reader, {0, 10, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0, 0, 5});
  char buffer[12];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_TRUE(reader.GetStringInto(buffer, 9));
  EXPECT_EQ(std::string(buffer, 12), "012345678###");
  std::int32_t next = 0;
  ASSERT_TRUE(reader.GetInt32(next));
  EXPECT_EQ(next, 5);
}

TEST(MessageReaderStrings, StringIntoLargerBufferTerminatesAndLeavesRest) {
  MessageReader reader;
  Fill(reader, {0, 3, 'a', 'b', 'c'});
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_TRUE(reader.GetStringInto(buffer, 16));
  EXPECT_EQ(std::string(buffer, 16), std::string("abc\0############", 16));
}

TEST(MessageReaderStrings, StringIntoExactCapacityHasNoTerminator) {
  MessageReader reader;
  Fill(reader, {0, 3, 'a', 'b', 'c'});
  char buffer[4] = {'#', '#', '#', '#'};
  ASSERT_TRUE(reader.GetStringInto(buffer, 3));
  EXPECT_EQ(std::string(buffer, 4), "abc#");
}

TEST(MessageReaderStrings, StringIntoFailureLeavesBuffer) {
  MessageReader reader;
  Fill(reader, {0, 5, 'a', 'b'});
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_FALSE(reader.GetStringInto(buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "####");
  EXPECT_EQ(Consumed(reader), 2);
}

TEST(MessageReaderExhausted, EveryGetFailsAndCursorStays) {
  MessageReader reader;
  Fill(reader, {0, 0, 0, 1});
  std::int32_t first = 0;
  ASSERT_TRUE(reader.GetInt32(first));
  const unsigned char* end = reader.cursor;
  bool b = false;
  std::uint32_t u32 = 0;
  std::int32_t i32 = 0;
  std::uint16_t u16 = 0;
  std::uint8_t u8 = 0;
  char* text = nullptr;
  char buffer[4] = {};
  EXPECT_FALSE(reader.GetBool(b));
  EXPECT_FALSE(reader.GetUInt32(u32));
  EXPECT_FALSE(reader.GetInt32(i32));
  EXPECT_FALSE(reader.GetUInt16(u16));
  EXPECT_FALSE(reader.GetUInt8(u8));
  EXPECT_FALSE(reader.GetString(text));
  EXPECT_FALSE(reader.GetStringInto(buffer, 4));
  EXPECT_EQ(reader.cursor, end);
  EXPECT_EQ(text, nullptr);
}

TEST(MessageReaderExhausted, EmptyReaderFailsAndReleaseEmpties) {
  MessageReader reader;
  std::int32_t value = 0;
  EXPECT_FALSE(reader.GetInt32(value));
  Fill(reader, {1, 2, 3, 4});
  reader.Release();
  EXPECT_EQ(reader.data, nullptr);
  EXPECT_EQ(reader.cursor, nullptr);
  EXPECT_EQ(reader.length, 0);
}

TEST(MessageRoundTrip, WriterOutputReadsBack) {
  MessageWriter writer;
  writer.PutInt32(-123456);
  writer.PutString("SNMP");
  writer.PutUInt16(65535);
  MessageReader reader;
  Fill(reader, Body(writer));
  std::int32_t number = 0;
  char* text = nullptr;
  std::uint16_t small = 0;
  ASSERT_TRUE(reader.GetInt32(number));
  ASSERT_TRUE(reader.GetString(text));
  ASSERT_TRUE(reader.GetUInt16(small));
  EXPECT_EQ(number, -123456);
  EXPECT_STREQ(text, "SNMP");
  EXPECT_EQ(small, 65535);
  EXPECT_EQ(reader.Remaining(), 0);
  delete[] text;
}

}  // namespace
