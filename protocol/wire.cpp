#include "protocol/wire.h"

#include <algorithm>
#include <cstring>

namespace {

void StoreBigEndian32(std::uint32_t value, unsigned char* out) {
  out[0] = static_cast<unsigned char>(value >> 24);
  out[1] = static_cast<unsigned char>(value >> 16);
  out[2] = static_cast<unsigned char>(value >> 8);
  out[3] = static_cast<unsigned char>(value);
}

std::uint32_t LoadBigEndian32(const unsigned char* in) {
  return (static_cast<std::uint32_t>(in[0]) << 24) | (static_cast<std::uint32_t>(in[1]) << 16) |
         (static_cast<std::uint32_t>(in[2]) << 8) | static_cast<std::uint32_t>(in[3]);
}

}  // namespace

MessageWriter::~MessageWriter() {
  for (int i = 0; i <= m_current; ++i) delete[] m_chunks[i];
}

bool MessageWriter::PutBytes(const void* bytes, int n) {
  if (n <= 0) return true;
  const auto* source = static_cast<const unsigned char*>(bytes);
  int fill = std::min(kChunkSize - m_used, n);
  if (fill > 0) {
    std::memcpy(m_writePosition, source, fill);
    m_writePosition += fill;
    m_used += fill;
    source += fill;
    n -= fill;
  }
  while (n > 0) {
    if (m_current + 1 >= kChunkCount) return false;
    ++m_current;
    m_chunks[m_current] = new unsigned char[kChunkSize];
    m_used = 0;
    m_writePosition = m_chunks[m_current];
    int part = std::min(n, kChunkSize);
    std::memcpy(m_writePosition, source, part);
    m_writePosition += part;
    m_used += part;
    source += part;
    n -= part;
  }
  return true;
}

bool MessageWriter::PutInt32(std::int32_t value) {
  unsigned char field[4];
  StoreBigEndian32(static_cast<std::uint32_t>(value), field);
  return PutBytes(field, 4);
}

bool MessageWriter::PutUInt16(int value) {
  unsigned char field[4];
  StoreBigEndian32(static_cast<std::uint32_t>(value) & 0xFFFFu, field);
  return PutBytes(field, 4);
}

bool MessageWriter::PutBool(bool value) {
  const unsigned char field = value ? 1 : 0;
  return PutBytes(&field, 1);
}

bool MessageWriter::PutString(const char* text) {
  return PutString(text == nullptr ? std::string_view() : std::string_view(text));
}

bool MessageWriter::PutString(std::string_view text) {
  const std::size_t n = text.size();
  unsigned char field[2] = {static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
  if (!PutBytes(field, 2)) return false;
  // A text longer than the whole writer can never fit; asking for one byte more than the writer
  // holds keeps the count in range and still writes what fits.
  int count = static_cast<int>(std::min<std::size_t>(n, kCapacity + 1));
  return PutBytes(text.data(), count);
}

int MessageWriter::Size() const {
  return m_used + kChunkSize * m_current;
}

void MessageWriter::CopyTo(unsigned char* destination) const {
  for (int i = 0; i < m_current; ++i) {
    std::memcpy(destination, m_chunks[i], kChunkSize);
    destination += kChunkSize;
  }
  if (m_current >= 0) std::memcpy(destination, m_chunks[m_current], m_used);
}

void MessageReader::Adopt(unsigned char* block, std::int32_t size) {
  Release();
  data = block;
  cursor = block;
  length = size;
}

std::int32_t MessageReader::Remaining() const {
  if (data == nullptr || cursor == nullptr) return 0;
  return static_cast<std::int32_t>((data + length) - cursor);
}

bool MessageReader::GetBool(bool& out) {
  if (Remaining() < 1) return false;
  out = *cursor != 0;
  cursor += 1;
  return true;
}

bool MessageReader::GetUInt32(std::uint32_t& out) {
  if (Remaining() < 4) return false;
  out = LoadBigEndian32(cursor);
  cursor += 4;
  return true;
}

bool MessageReader::GetInt32(std::int32_t& out) {
  std::uint32_t value;
  if (!GetUInt32(value)) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool MessageReader::GetUInt16(std::uint16_t& out) {
  std::int32_t value;
  if (!GetInt32(value)) return false;
  if (value < 0 || value > 0xFFFF) return false;
  out = static_cast<std::uint16_t>(value);
  return true;
}

bool MessageReader::GetUInt8(std::uint8_t& out) {
  std::int32_t value;
  if (!GetInt32(value)) return false;
  if (value < 0 || value > 0xFF) return false;
  out = static_cast<std::uint8_t>(value);
  return true;
}

namespace {

// Reads the length field of a string and checks that the bytes follow. The cursor moves past the
// length field once it could be read, whether or not the string is whole.
bool TakeStringLength(MessageReader& reader, int& stringLength) {
  if (reader.Remaining() < 2) return false;
  auto value = static_cast<std::int16_t>((reader.cursor[0] << 8) | reader.cursor[1]);
  reader.cursor += 2;
  if (value < 0 || value > reader.Remaining()) return false;
  stringLength = value;
  return true;
}

}  // namespace

bool MessageReader::GetString(char*& out) {
  int n = 0;
  if (!TakeStringLength(*this, n)) return false;
  char* text = new char[n + 1];
  std::memcpy(text, cursor, n);
  text[n] = '\0';
  cursor += n;
  out = text;
  return true;
}

bool MessageReader::GetString(std::string& out) {
  int n = 0;
  if (!TakeStringLength(*this, n)) return false;
  out.assign(reinterpret_cast<const char*>(cursor), static_cast<std::size_t>(n));
  cursor += n;
  return true;
}

bool MessageReader::GetStringInto(char* buffer, int capacity) {
  int n = 0;
  if (!TakeStringLength(*this, n)) return false;
  int copied = std::min(std::max(capacity, 0), n);
  if (copied > 0) std::memcpy(buffer, cursor, copied);
  if (n < capacity) buffer[n] = '\0';
  cursor += n;
  return true;
}

void MessageReader::Release() {
  delete[] data;
  data = nullptr;
  cursor = nullptr;
  length = 0;
}
