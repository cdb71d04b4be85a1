// ktnmd as a real process under load:
// - NmGetIntSetting round trips per second through the runtime's client (readiness messages,
//   nested wait, framing, the store read), beside a plain blocking socket that sends the same
//   request bytes and reads the same reply;
// - durable writes (711, one commit each with synchronous FULL) per second over a raw socket; the
//   value changes with every write, since a write of the value already stored changes no page and
//   so never reaches the disk;
// - throughput with 16 client threads at once, each on its own raw connection, against ktnmd and
//   against framing_peer (the same server, framing and dispatch, no store).
// BM_Goals prints two goals from alternating rounds: NmGetIntSetting at most 1.3 times the plain
// round trip, and ktnmd's reads with 16 clients at least 0.9 times framing_peer's.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench/blocking_socket_io.h"
#include "bench/goal_check.h"
#include "daemons/server/reply_writer.h"
#include "daemons/testing/daemon_process.h"
#include "daemons/testing/nm_requests.h"
#include "daemons/testing/text_files.h"
#include "platform/sockets.h"
#include "platform/testing/temp_directory.h"
#include "runtime/nm_client.h"

namespace {

using bench::ReadAll;
using bench::SendAll;

using daemons::testing::Bytes;

std::uint16_t gNmPort = 0;
std::uint16_t gPeerPort = 0;

// One blocking connection that sends a fixed request frame and reads one reply per round trip.
class BlockingClient {
 public:
  BlockingClient(std::uint16_t port, const Bytes& body) {
    m_frame = daemons::FrameOf(body);
    m_fd = platform::ConnectedLoopbackSocket(port);
    const int on = 1;
    if (m_fd >= 0) ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~BlockingClient() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Connected() const { return m_fd >= 0; }
  void SetRequest(const Bytes& body) { m_frame = daemons::FrameOf(body); }
  // False on a broken connection or a reply that is not a success.
  bool RoundTrip() {
    unsigned char prefix[4];
    if (!SendAll(m_fd, m_frame.data(), m_frame.size()) || !ReadAll(m_fd, prefix, 4)) return false;
    const std::size_t length = (std::size_t{prefix[0]} << 24) | (std::size_t{prefix[1]} << 16) |
                               (std::size_t{prefix[2]} << 8) | std::size_t{prefix[3]};
    if (length < 4 || length > sizeof m_reply) return false;
    if (!ReadAll(m_fd, m_reply, length)) return false;
    return m_reply[0] == 0 && m_reply[1] == 0 && m_reply[2] == 0 && m_reply[3] == 0;
  }

 private:
  int m_fd = -1;
  Bytes m_frame;
  unsigned char m_reply[32768];
};

bool RuntimeRoundTrip() {
  return NmGetIntSetting("SNMP", "PollInterval", 60) == 75;
}

void BM_NmGetIntSetting(benchmark::State& state) {
  for (auto _ : state) {
    if (!RuntimeRoundTrip()) {
      state.SkipWithError("ktnmd did not answer the stored value");
      break;
    }
  }
  state.counters["round_trips/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NmGetIntSetting)->MinTime(1.0)->UseRealTime();

Bytes ReadRequest() {
  return daemons::testing::GetIntRequest("SNMP", "PollInterval", 60);
}

void RawRoundTrips(benchmark::State& state, std::uint16_t port, const Bytes& request) {
  BlockingClient client(port, request);
  if (!client.Connected()) {
    state.SkipWithError("cannot connect to the daemon");
    return;
  }
  for (auto _ : state) {
    if (!client.RoundTrip()) {
      state.SkipWithError("round trip failed");
      break;
    }
  }
  // Counters add up over threads: with 16 threads this is the daemon's total.
  state.counters["round_trips/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlainSocketGetInt(benchmark::State& state) {
  RawRoundTrips(state, gNmPort, ReadRequest());
}
BENCHMARK(BM_PlainSocketGetInt)->MinTime(1.0)->UseRealTime();

void BM_PlainSocketDurableSetInt(benchmark::State& state) {
  BlockingClient client(gNmPort, daemons::testing::SetIntRequest("Bench", "Written", 0));
  if (!client.Connected()) {
    state.SkipWithError("cannot connect to ktnmd");
    return;
  }
  std::int32_t value = 0;
  for (auto _ : state) {
    client.SetRequest(daemons::testing::SetIntRequest("Bench", "Written", ++value));
    if (!client.RoundTrip()) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.counters["writes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSocketDurableSetInt)->MinTime(1.0)->UseRealTime();

void BM_SixteenClientsGetInt(benchmark::State& state) {
  RawRoundTrips(state, gNmPort, ReadRequest());
}
BENCHMARK(BM_SixteenClientsGetInt)->Threads(16)->MinTime(1.0)->UseRealTime();

void BM_SixteenClientsFramingPeer(benchmark::State& state) {
  RawRoundTrips(state, gPeerPort, ReadRequest());
}
BENCHMARK(BM_SixteenClientsFramingPeer)->Threads(16)->MinTime(1.0)->UseRealTime();

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Round trips per second of `clients` threads, each on its own connection, for `seconds`; 0 when
// a connection or a round trip failed.
double ReadsPerSecond(std::uint16_t port, int clients, double seconds) {
  std::vector<std::unique_ptr<BlockingClient>> connections;
  for (int i = 0; i < clients; ++i) {
    connections.push_back(std::make_unique<BlockingClient>(port, ReadRequest()));
    if (!connections.back()->Connected()) return 0;
  }
  std::atomic<bool> stop{false};
  std::atomic<bool> failed{false};
  std::atomic<long> total{0};
  std::vector<std::thread> threads;
  const Clock::time_point start = Clock::now();
  for (auto& connection : connections) {
    threads.emplace_back([&, client = connection.get()] {
      long count = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        if (!client->RoundTrip()) {
          failed = true;
          break;
        }
        ++count;
      }
      total += count;
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& thread : threads) thread.join();
  const double elapsed = SecondsSince(start);
  return failed ? 0 : static_cast<double>(total) / elapsed;
}

template <typename RoundTrip>
double SecondsFor(int count, RoundTrip&& roundTrip) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < count; ++i) {
    if (!roundTrip()) return -1;
  }
  return SecondsSince(start);
}

void BM_Goals(benchmark::State& state) {
  constexpr int kRounds = 9;
  constexpr int kRoundTrips = 5000;
  constexpr int kClients = 16;
  constexpr double kThroughputSeconds = 1.0;
  BlockingClient plain(gNmPort, ReadRequest());
  if (!plain.Connected()) {
    state.SkipWithError("cannot connect to ktnmd");
    return;
  }
  bench::GoalRatios rpc, reads;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double runtimeSeconds = SecondsFor(kRoundTrips, RuntimeRoundTrip);
      const double plainSeconds = SecondsFor(kRoundTrips, [&] { return plain.RoundTrip(); });
      const double nmReads = ReadsPerSecond(gNmPort, kClients, kThroughputSeconds);
      const double peerReads = ReadsPerSecond(gPeerPort, kClients, kThroughputSeconds);
      if (runtimeSeconds < 0 || plainSeconds < 0 || nmReads == 0 || peerReads == 0) {
        state.SkipWithError("a round trip failed");
        return;
      }
      rpc.Add(runtimeSeconds / plainSeconds);
      reads.Add(nmReads / peerReads);
      std::printf("round %d: ktnmd %.0f reads/s, framing_peer %.0f reads/s\n", round + 1, nmReads,
                  peerReads);
    }
  }
  state.counters["rpc_ratio_median"] = rpc.Median();
  state.counters["read_ratio_median"] = reads.Median();
  bench::ReportGoal("NmGetIntSetting round trip / blocking socket round trip", rpc,
                    bench::GoalBound::AtMost, 1.3, bench::GoalJudged::OnMedian);
  bench::ReportGoal("ktnmd reads/s / framing_peer reads/s, 16 clients", reads,
                    bench::GoalBound::AtLeast, 0.9, bench::GoalJudged::OnMedian);
}
BENCHMARK(BM_Goals)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::testing::TempDirectory dir;
  setenv("TEMP", dir.Path().c_str(), 1);
  setenv("KT_PROFILE_DIR", dir.Path().c_str(), 1);
  if (!daemons::testing::WriteTextFile(dir.File("seed.ini"), "[SNMP]\nPollInterval=75\n")) return 1;
  daemons::testing::DaemonProcess daemon(KT_KTNMD_PATH, dir.Path(), "ktnmd.dat");
  if (!daemon.Start({"--store", dir.File("bench.db"), "--import", dir.File("seed.ini")})) {
    std::fprintf(stderr, "nm_bench: ktnmd did not start: %s\n", daemon.StderrText().c_str());
    return 1;
  }
  daemons::testing::DaemonProcess peer(KT_FRAMING_PEER_PATH, dir.Path(), "framing_peer.dat");
  if (!peer.Start({})) {
    std::fprintf(stderr, "nm_bench: framing_peer did not start: %s\n", peer.StderrText().c_str());
    return 1;
  }
  gNmPort = daemon.Port();
  gPeerPort = peer.Port();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  peer.Stop();
  daemon.Stop();
  return 0;
}
