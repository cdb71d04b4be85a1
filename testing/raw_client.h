#pragma once
// A blocking TCP client on 127.0.0.1 that speaks raw frames, for testing daemons byte by byte:
// whole frames, arbitrary bytes, and reading one reply frame with a time bound.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/wire.h"

namespace kt_testing {

class RawClient {
 public:
  RawClient() = default;
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connect(std::uint16_t port);
  bool SendBytes(const std::vector<unsigned char>& bytes);
  bool SendFrame(const std::vector<unsigned char>& body);
  // The next reply body; nullopt on a close, an error or when the bound passes.
  std::optional<std::vector<unsigned char>> ReadFrame(
      std::chrono::milliseconds bound = std::chrono::seconds(5));
  // SendFrame, then ReadFrame.
  std::optional<std::vector<unsigned char>> Call(const std::vector<unsigned char>& body);
  // True when the peer closes the connection within the bound (pending bytes are skipped).
  bool WaitForClose(std::chrono::milliseconds bound = std::chrono::seconds(5));
  void ShutdownSending();
  void Close();
  int Fd() const { return m_fd; }

 private:
  // Reads exactly n bytes before the deadline.
  bool ReadExactly(unsigned char* out, std::size_t n, std::chrono::steady_clock::time_point end);
  int m_fd = -1;
};

// Loads a copy of body into a reader (which must be empty) for decoding in a test.
void LoadReader(MessageReader& reader, const std::vector<unsigned char>& body);

}  // namespace kt_testing
