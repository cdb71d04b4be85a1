/*
 * Client threads loop on one shared atomic, m_target, which tells them to send to server 0 or 1,
 * to wait or to end. The constructor opens the connections, then starts the threads and returns
 * once they wait; Measure moves the target slice by slice and takes the rates from the growth of
 * the shared counters.
 */
#include "bench/alternating_readers.h"

#include "bench/alternating_slices.h"
#include "bench/seconds_since.h"

namespace bench {

AlternatingReaders::AlternatingReaders(std::uint16_t firstPort, std::uint16_t secondPort,
                                       int clients,
                                       const std::vector<std::vector<unsigned char>>& requests) {
  for (const std::vector<unsigned char>& request : requests)
    m_frames.push_back(daemons::FrameOf(request));
  // An empty request list counts as not connected, since requests.front() below and the modulo in
  // Serve need an entry.
  m_connected = !m_frames.empty();
  if (!m_connected) return;
  for (int i = 0; i < clients; ++i) {
    for (const std::uint16_t port : {firstPort, secondPort}) {
      m_connections.push_back(std::make_unique<BlockingFrameClient>(port, requests.front()));
      m_connected = m_connected && m_connections.back()->Connected();
    }
  }
  if (!m_connected) return;
  for (int i = 0; i < clients; ++i) m_threads.emplace_back([this, i] { Serve(i); });
  AwaitAllWaiting();
}

AlternatingReaders::~AlternatingReaders() {
  m_target = kStopping;
  m_target.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

void AlternatingReaders::Serve(std::size_t index) {
  for (std::size_t next = index % m_frames.size();; next = (next + 1) % m_frames.size()) {
    const int target = m_target.load();
    if (target == kStopping) return;
    if (target == kWaiting || m_failed) {
      ++m_waiting;
      m_waiting.notify_all();
      // Returns only once the target differs from the value read above, so a switch made just
      // before this call is not missed.
      m_target.wait(target);
      --m_waiting;
      continue;
    }
    // Client 3 uses connections 6 and 7, in the order the constructor pushed them.
    if (!m_connections[2 * index + static_cast<std::size_t>(target)]->RoundTripOf(m_frames[next])) {
      m_failed = true;
      continue;
    }
    m_reads[target].fetch_add(1, std::memory_order_relaxed);
  }
}

void AlternatingReaders::AwaitAllWaiting() {
  const int all = static_cast<int>(m_threads.size());
  for (int waiting = m_waiting.load(); waiting != all; waiting = m_waiting.load())
    m_waiting.wait(waiting);
}

std::optional<ReadRates> AlternatingReaders::Measure(int slices, std::chrono::microseconds slice) {
  if (!m_connected) return std::nullopt;
  using Clock = std::chrono::steady_clock;
  const long before[2] = {m_reads[0].load(), m_reads[1].load()};
  double seconds[2] = {0, 0};
  for (int i = 0; i < 2 * slices; ++i) {
    // With slices = 2 the targets run 0, 1, 1, 0.
    const int target = FirstSideTakesSlice(i) ? 0 : 1;
    const Clock::time_point start = Clock::now();
    m_target = target;
    m_target.notify_all();
    std::this_thread::sleep_for(slice);
    // The measured time counts, because sleep_for may overrun the slice.
    seconds[target] += SecondsSince(start);
  }
  m_target = kWaiting;
  // The last round trips must end before the counters and m_failed are read.
  AwaitAllWaiting();
  if (m_failed) return std::nullopt;
  return ReadRates{static_cast<double>(m_reads[0] - before[0]) / seconds[0],
                   static_cast<double>(m_reads[1] - before[1]) / seconds[1]};
}

}  // namespace bench
