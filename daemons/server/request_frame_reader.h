#pragma once
// RequestFrameReader cuts one connection's byte stream into request bodies. A frame is a 4-byte
// big-endian body length, then the body. Bytes may arrive in any pieces; bodies come out whole and
// in the order they were sent. A length above kFrameLengthLimit breaks the stream for good: the
// frame boundaries after it cannot be trusted, so the connection has to go.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace daemons {

// The longest body either side may send in one frame.
constexpr std::uint32_t kFrameLengthLimit = 32767;

class RequestFrameReader {
 public:
  void Append(const unsigned char* bytes, std::size_t count);
  // The next complete body, or nullopt when no complete frame is held or the stream is broken.
  std::optional<std::vector<unsigned char>> Next();
  // The same into `body`, whose capacity is kept; false (body untouched) for nullopt.
  bool Next(std::vector<unsigned char>& body);
  // True when Next has work: a complete frame, or a length that breaks the stream.
  bool FrameReady() const;
  bool Broken() const { return m_broken; }
  // Bytes held of frames not yet complete.
  std::size_t Pending() const { return m_buffer.size() - m_start; }

 private:
  // Bytes before m_start have been handed out already.
  std::vector<unsigned char> m_buffer;
  std::size_t m_start = 0;
  bool m_broken = false;
};

}  // namespace daemons
