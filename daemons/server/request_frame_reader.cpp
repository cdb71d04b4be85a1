/*
 * Collects a connection's bytes in one buffer and cuts frames off its front. Append adds at the
 * end, and Next copies a body out and moves m_start past it instead of erasing each time. Once an
 * overlong length has been met, Append ignores its input and Next keeps returning false.
 */
#include "daemons/server/request_frame_reader.h"

namespace daemons {
namespace {

constexpr std::size_t kPrefixSize = 4;
constexpr std::size_t kRetainedCapacity = kPrefixSize + kFrameLengthLimit;

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

void RequestFrameReader::Append(const unsigned char* bytes, std::size_t count) {
  if (m_broken || count == 0) return;
  // Compact once the consumed head outweighs what is left, so the buffer stays near one frame.
  if (m_start > 0 && m_start >= m_buffer.size() - m_start) {
    // At least as many bytes are dropped as are moved, which keeps the cost of compacting in
    // proportion to the bytes consumed.
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
    m_start = 0;
  }
  m_buffer.insert(m_buffer.end(), bytes, bytes + count);
}

bool RequestFrameReader::FrameReady() const {
  if (m_broken || Pending() < kPrefixSize) return false;
  const std::uint32_t length = BigEndian32(m_buffer.data() + m_start);
  // An overlong length counts as ready at once, because only Next marks the stream broken.
  return length > kFrameLengthLimit || Pending() >= kPrefixSize + length;
}

std::optional<std::vector<unsigned char>> RequestFrameReader::Next() {
  std::vector<unsigned char> body;
  if (!Next(body)) return std::nullopt;
  return body;
}

bool RequestFrameReader::Next(std::vector<unsigned char>& body) {
  if (m_broken || Pending() < kPrefixSize) return false;
  const unsigned char* head = m_buffer.data() + m_start;
  const std::uint32_t length = BigEndian32(head);
  if (length > kFrameLengthLimit) {
    m_broken = true;
    m_buffer.clear();
    m_start = 0;
    return false;
  }
  // A body of 5 bytes needs 9 pending; with fewer, nothing moves and a later call reads the same
  // prefix again.
  if (Pending() < kPrefixSize + length) return false;
  body.assign(head + kPrefixSize, head + kPrefixSize + length);
  m_start += kPrefixSize + length;
  if (m_start == m_buffer.size()) {
    m_buffer.clear();
    m_start = 0;
    // An idle connection keeps no more than a frame's worth of buffer.
    if (m_buffer.capacity() > kRetainedCapacity) m_buffer.shrink_to_fit();
  }
  return true;
}

}  // namespace daemons
