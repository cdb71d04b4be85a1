#pragma once
// The message buffers: MessageWriter builds a request body field by field, MessageReader walks a
// received body (an RPC reply or an event datagram) field by field.
//
// Integers are big-endian; 16- and 8-bit values travel in 4-byte fields; a boolean is one byte;
// a string is a 2-byte big-endian length (read as signed, so at most 32767) and its bytes, with no
// terminator. A body carries no names or types: the procedure or event fixes the order, and
// protocol/nm_protocol.h, protocol/pm_protocol.h and protocol/pm_events.h write that order down.
//
// A writer serves one request: it grows in 256-byte chunks, never moves bytes already written and
// holds at most 4096 bytes. A put that does not fit fails and leaves what fitted written (a
// truncated field at the end).
//
// A reader owns its `data` block (allocated with new[]); whoever fills it sets `data`, `cursor`
// and `length`. Every get checks the field against the end first; a failed get leaves its output
// untouched. Strings from GetString are allocated with new[] and belong to the caller.

#include <cstdint>
#include <string>
#include <string_view>

class MessageWriter {
 public:
  static constexpr int kChunkSize = 256;
  static constexpr int kChunkCount = 16;
  static constexpr int kCapacity = kChunkSize * kChunkCount;

  MessageWriter() = default;
  ~MessageWriter();
  MessageWriter(const MessageWriter&) = delete;
  MessageWriter& operator=(const MessageWriter&) = delete;

  bool PutBytes(const void* bytes, int n);
  bool PutInt32(std::int32_t value);
  // value & 0xFFFF as a 4-byte word: -1 goes out as 00 00 FF FF.
  bool PutUInt16(int value);
  // One byte, 1 for true.
  bool PutBool(bool value);
  // A null text goes out as an empty string.
  bool PutString(const char* text);
  bool PutString(std::string_view text);

  int Size() const;
  // The body as one flat block of Size() bytes.
  void CopyTo(unsigned char* destination) const;

 private:
  // Chunks 0 to m_current-1 are full; m_used bytes of chunk m_current are written.
  unsigned char* m_writePosition = nullptr;
  unsigned char* m_chunks[kChunkCount] = {};
  int m_used = kChunkSize;
  int m_current = -1;
};

class MessageReader {
 public:
  MessageReader() = default;
  ~MessageReader() { Release(); }
  MessageReader(const MessageReader&) = delete;
  MessageReader& operator=(const MessageReader&) = delete;

  // Takes ownership of a block of `size` bytes allocated with new[]; the reader must be empty.
  void Adopt(unsigned char* block, std::int32_t size);

  bool GetBool(bool& out);
  bool GetUInt32(std::uint32_t& out);
  bool GetInt32(std::int32_t& out);
  // Fails for a value outside 0..65535; the cursor has then moved past the field all the same.
  bool GetUInt16(std::uint16_t& out);
  // Likewise with the bound 255.
  bool GetUInt8(std::uint8_t& out);
  // An allocated copy with a terminator (never null on success); the caller frees it with
  // delete[]. A negative or too long length fails with the cursor just past the length field.
  bool GetString(char*& out);
  // The same field with the same checks, every byte of it (a NUL included) kept in out; out is
  // left untouched when the get fails.
  bool GetString(std::string& out);
  // Copies min(capacity, length) bytes and a terminator only when length < capacity; the cursor
  // moves past the whole string.
  bool GetStringInto(char* buffer, int capacity);
  // Frees `data` and empties the reader.
  void Release();

  // Bytes left between the cursor and the end.
  std::int32_t Remaining() const;

  const unsigned char* cursor = nullptr;
  std::int32_t length = 0;
  unsigned char* data = nullptr;
};
