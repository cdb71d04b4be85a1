// One RPC round trip over loopback: RpcConnection::Transact (readiness messages, nested wait,
// framing, the reply reader) beside a plain blocking socket that sends the same frame and reads
// the same reply, both against one minimal echo peer that answers every frame with its body.
// The goal: a Transact round trip costs at most 1.3 times the plain one (BM_Goals, judged on the
// median of 15 rounds; a round is 5000 round trips each way, taken in alternating slices of 50,
// A B B A ..., so that the machine's other load falls on both sides alike).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/alternating_slices.h"
#include "bench/blocking_socket_io.h"
#include "bench/goal_check.h"
#include "bench/seconds_since.h"
#include "platform/sockets.h"
#include "protocol/nm_protocol.h"
#include "protocol/wire.h"
#include "runtime/rpc_connection.h"

namespace {

using bench::ReadAll;
using bench::SendAll;

// Answers each frame with a frame of the same body, in one send, one thread per connection.
class EchoPeer {
 public:
  EchoPeer() {
    m_listen = platform::BoundLoopbackSocket(SOCK_STREAM, 0);
    if (m_listen < 0 || ::listen(m_listen, 4) != 0) std::abort();
    m_port = platform::BoundPort(m_listen);
    if (m_port == 0) std::abort();
    m_acceptor = std::thread([this] {
      for (;;) {
        int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        m_servers.emplace_back([connection] { Serve(connection); });
      }
    });
  }
  ~EchoPeer() {
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_acceptor.join();
    for (std::thread& server : m_servers) server.join();
  }
  std::uint16_t Port() const { return m_port; }

 private:
  static void Serve(int connection) {
    int yes = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::vector<unsigned char> frame(4 + 65536);
    for (;;) {
      if (!ReadAll(connection, frame.data(), 4)) break;
      const std::uint32_t length = (std::uint32_t{frame[0]} << 24) |
                                   (std::uint32_t{frame[1]} << 16) |
                                   (std::uint32_t{frame[2]} << 8) | std::uint32_t{frame[3]};
      if (length > 65536 || !ReadAll(connection, frame.data() + 4, length) ||
          !SendAll(connection, frame.data(), 4 + length)) {
        break;
      }
    }
    ::close(connection);
  }

  int m_listen = -1;
  std::uint16_t m_port = 0;
  std::thread m_acceptor;
  std::vector<std::thread> m_servers;
};

EchoPeer& Peer() {
  static EchoPeer peer;
  return peer;
}

// The request of a settings read.
void BuildRequest(MessageWriter& request) {
  protocol::EncodeRequest(request, protocol::NmGetIntSettingRequest{"SNMP", "PollInterval", 60});
}

// A Transact client on its own connection to the peer.
class TransactClient {
 public:
  TransactClient() { m_open = m_connection.Open(Peer().Port()); }
  bool Open() const { return m_open; }
  bool RoundTrip() {
    MessageWriter request;
    BuildRequest(request);
    MessageReader reply;
    if (m_connection.Transact(request, reply) != 0) return false;
    benchmark::DoNotOptimize(reply.data);
    reply.Release();
    return true;
  }

 private:
  RpcConnection m_connection;
  bool m_open = false;
};

// The same frame over a blocking socket of its own, and the reply read whole.
class PlainClient {
 public:
  PlainClient() {
    MessageWriter request;
    BuildRequest(request);
    const int n = request.Size();
    m_frame.resize(4 + n);
    m_frame[0] = static_cast<unsigned char>(n >> 24);
    m_frame[1] = static_cast<unsigned char>(n >> 16);
    m_frame[2] = static_cast<unsigned char>(n >> 8);
    m_frame[3] = static_cast<unsigned char>(n);
    request.CopyTo(m_frame.data() + 4);
    m_socket = platform::ConnectedLoopbackSocket(Peer().Port());
    m_reply.resize(4 + 65536);
  }
  ~PlainClient() {
    if (m_socket >= 0) ::close(m_socket);
  }
  bool Open() const { return m_socket >= 0; }
  bool RoundTrip() {
    unsigned char length[4];
    if (!SendAll(m_socket, m_frame.data(), m_frame.size()) || !ReadAll(m_socket, length, 4))
      return false;
    const std::uint32_t body = (std::uint32_t{length[0]} << 24) | (std::uint32_t{length[1]} << 16) |
                               (std::uint32_t{length[2]} << 8) | std::uint32_t{length[3]};
    if (body > 65536 || !ReadAll(m_socket, m_reply.data(), body)) return false;
    benchmark::DoNotOptimize(m_reply.data());
    return true;
  }

 private:
  int m_socket = -1;
  std::vector<unsigned char> m_frame;
  std::vector<unsigned char> m_reply;
};

template <typename Client>
void RoundTrips(benchmark::State& state) {
  Client client;
  if (!client.Open()) {
    state.SkipWithError("cannot connect to the echo peer");
    return;
  }
  for (auto _ : state) {
    if (!client.RoundTrip()) {
      state.SkipWithError("round trip failed");
      break;
    }
  }
}

void BM_TransactRoundTrip(benchmark::State& state) {
  RoundTrips<TransactClient>(state);
}
BENCHMARK(BM_TransactRoundTrip)->UseRealTime();

void BM_PlainSocketRoundTrip(benchmark::State& state) {
  RoundTrips<PlainClient>(state);
}
BENCHMARK(BM_PlainSocketRoundTrip)->UseRealTime();

// Seconds for `count` round trips; negative when one failed.
template <typename Client>
double TimeRoundTrips(Client& client, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    if (!client.RoundTrip()) return -1;
  }
  return bench::SecondsSince(start);
}

void BM_Goals(benchmark::State& state) {
  constexpr int kRounds = 15;
  constexpr int kRoundTrips = 5000;
  constexpr int kSlice = 50;
  TransactClient transact;
  PlainClient plain;
  if (!transact.Open() || !plain.Open()) {
    state.SkipWithError("cannot connect to the echo peer");
    return;
  }
  bench::GoalRatios ratios;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      double transactSeconds = 0, plainSeconds = 0;
      for (int slice = 0; slice < 2 * kRoundTrips / kSlice; ++slice) {
        const bool first = bench::FirstSideTakesSlice(slice);
        const double seconds =
            first ? TimeRoundTrips(transact, kSlice) : TimeRoundTrips(plain, kSlice);
        if (seconds < 0) {
          state.SkipWithError("round trip failed");
          return;
        }
        (first ? transactSeconds : plainSeconds) += seconds;
      }
      ratios.Add(transactSeconds / plainSeconds);
    }
  }
  state.counters["ratio_median"] = ratios.Median();
  bench::ReportGoal("Transact round trip / blocking socket round trip", ratios,
                    bench::GoalBound::AtMost, 1.3, bench::GoalJudged::OnMedian);
}
BENCHMARK(BM_Goals)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
