#include "daemons/server/reply_writer.h"

namespace daemons {
namespace {

void AppendBigEndian32(std::vector<unsigned char>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<unsigned char>(value >> 24));
  bytes.push_back(static_cast<unsigned char>(value >> 16));
  bytes.push_back(static_cast<unsigned char>(value >> 8));
  bytes.push_back(static_cast<unsigned char>(value));
}

}  // namespace

void ReplyWriter::PutInt32(std::int32_t value) {
  AppendBigEndian32(m_bytes, static_cast<std::uint32_t>(value));
}

void ReplyWriter::PutUInt16(int value) {
  // The mask drops the sign extension: -1 goes out as 00 00 FF FF.
  AppendBigEndian32(m_bytes, static_cast<std::uint32_t>(value) & 0xFFFFu);
}

void ReplyWriter::PutBool(bool value) {
  m_bytes.push_back(value ? 1 : 0);
}

void ReplyWriter::PutBytes(const void* bytes, int n) {
  if (n <= 0) return;
  const auto* first = static_cast<const unsigned char*>(bytes);
  m_bytes.insert(m_bytes.end(), first, first + n);
}

bool ReplyWriter::PutString(std::string_view text) {
  // Checked before the first append, so a refused text leaves no stray length field. A text of 300
  // bytes gets the length 01 2C.
  if (text.size() > kWireStringLimit) return false;
  m_bytes.push_back(static_cast<unsigned char>(text.size() >> 8));
  m_bytes.push_back(static_cast<unsigned char>(text.size()));
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  return true;
}

std::vector<unsigned char> FrameOf(const std::vector<unsigned char>& body) {
  std::vector<unsigned char> frame;
  frame.reserve(body.size() + 4);
  AppendBigEndian32(frame, static_cast<std::uint32_t>(body.size()));
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

}  // namespace daemons
