#pragma once
// AlternatingReaders measures the reads per second of two servers under the same load, taken in
// turns: one set of client threads, each with one blocking connection to each server, that all
// send to one server at a time and switch together at the end of each slice. Slices alternate
// (bench/alternating_slices.h), so the machine's other load falls on both servers alike, and both
// meet the very same client threads and connections.
//
// Each client sends the requests in turn, starting at its own place among them, so that at any
// moment the clients ask for different ones.
//
// A round trip counts for the server it was sent to, in the slice it started in; the few that are
// under way at a switch end in the next slice, which happens as often in one direction as in the
// other.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "bench/blocking_frame_client.h"

namespace bench {

struct ReadRates {
  double first = 0;
  double second = 0;
};

class AlternatingReaders {
 public:
  AlternatingReaders(std::uint16_t firstPort, std::uint16_t secondPort, int clients,
                     const std::vector<std::vector<unsigned char>>& requests);
  // Stops and joins the client threads.
  ~AlternatingReaders();
  AlternatingReaders(const AlternatingReaders&) = delete;
  AlternatingReaders& operator=(const AlternatingReaders&) = delete;

  // False when a connection could not be made; Measure then fails.
  bool Connected() const { return m_connected; }
  // Each server's reads per second over `slices` slices of `slice` each (so slices * slice of
  // its own time); nullopt when a round trip failed. Between calls the clients wait unscheduled.
  std::optional<ReadRates> Measure(int slices, std::chrono::microseconds slice);

 private:
  static constexpr int kWaiting = -1;
  static constexpr int kStopping = -2;

  void Serve(std::size_t index);
  // Until every client thread waits, so that no round trip is under way.
  void AwaitAllWaiting();

  std::vector<std::vector<unsigned char>> m_frames;                 // the requests' frames
  std::vector<std::unique_ptr<BlockingFrameClient>> m_connections;  // two per client
  std::vector<std::thread> m_threads;
  bool m_connected = true;
  // The server (0 or 1) that the clients send to, or kWaiting, or kStopping.
  std::atomic<int> m_target{kWaiting};
  std::atomic<int> m_waiting{0};
  std::atomic<bool> m_failed{false};
  std::atomic<long> m_reads[2] = {0, 0};
};

}  // namespace bench
