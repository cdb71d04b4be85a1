#pragma once
// ReplyWriter builds a message body on the daemon side: big-endian 32-bit integers, 16-bit values
// in 4-byte fields, 1-byte booleans and strings as a 2-byte length and their bytes. Unlike the
// client's writer it has no 4096-byte cap; whether a reply fits a frame is checked when it is
// sent. Tests and benchmarks use it to build raw requests as well. The layouts it writes are
// protocol/'s (EncodeRequest, EncodeReply, EncodeEvent).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace daemons {

// The longest string a 2-byte length field read as signed can announce.
constexpr std::size_t kWireStringLimit = 32767;

class ReplyWriter {
 public:
  void PutInt32(std::int32_t value);
  // value & 0xFFFF as a 4-byte word.
  void PutUInt16(int value);
  void PutBool(bool value);
  // The bytes as they are, for fields that run to the end of a body.
  void PutBytes(const void* bytes, int n);
  // False, and nothing written, for a text longer than kWireStringLimit.
  bool PutString(std::string_view text);

  const std::vector<unsigned char>& Bytes() const { return m_bytes; }
  std::vector<unsigned char> Take() { return std::move(m_bytes); }
  std::size_t Size() const { return m_bytes.size(); }
  void Clear() { m_bytes.clear(); }

 private:
  std::vector<unsigned char> m_bytes;
};

// body preceded by its 4-byte big-endian length.
std::vector<unsigned char> FrameOf(const std::vector<unsigned char>& body);

}  // namespace daemons
