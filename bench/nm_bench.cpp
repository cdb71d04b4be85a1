// ktnmd as a real process under load:
// - NmGetIntSetting round trips per second through the runtime's client (readiness messages,
//   nested wait, framing, the store read), beside a plain blocking socket that sends the same
//   request bytes and reads the same reply;
// - durable writes (711, one commit each with synchronous FULL) per second over a raw socket;
// - throughput with 16 client threads at once, each on its own raw connection.
// Every run is bounded in time by the benchmark library's minimum time.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/blocking_socket_io.h"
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

std::uint16_t gPort = 0;

// One blocking connection that sends a fixed request frame and reads one reply per round trip.
class BlockingClient {
 public:
  explicit BlockingClient(const Bytes& body) {
    m_frame = daemons::FrameOf(body);
    m_fd = platform::ConnectedLoopbackSocket(gPort);
    const int on = 1;
    if (m_fd >= 0) ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~BlockingClient() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Connected() const { return m_fd >= 0; }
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

void BM_NmGetIntSetting(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    value = NmGetIntSetting("SNMP", "PollInterval", 60);
    benchmark::DoNotOptimize(value);
  }
  if (value != 75) state.SkipWithError("ktnmd did not answer the stored value");
  state.counters["round_trips/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NmGetIntSetting)->MinTime(1.0)->UseRealTime();

void RawRoundTrips(benchmark::State& state, const Bytes& request) {
  BlockingClient client(request);
  if (!client.Connected()) {
    state.SkipWithError("cannot connect to ktnmd");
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
  RawRoundTrips(state, daemons::testing::GetIntRequest("SNMP", "PollInterval", 60));
}
BENCHMARK(BM_PlainSocketGetInt)->MinTime(1.0)->UseRealTime();

void BM_PlainSocketDurableSetInt(benchmark::State& state) {
  RawRoundTrips(state, daemons::testing::SetIntRequest("Bench", "Written", 1));
}
BENCHMARK(BM_PlainSocketDurableSetInt)->MinTime(1.0)->UseRealTime();

void BM_SixteenClientsGetInt(benchmark::State& state) {
  RawRoundTrips(state, daemons::testing::GetIntRequest("SNMP", "PollInterval", 60));
}
BENCHMARK(BM_SixteenClientsGetInt)->Threads(16)->MinTime(1.0)->UseRealTime();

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
  gPort = daemon.Port();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  daemon.Stop();
  return 0;
}
