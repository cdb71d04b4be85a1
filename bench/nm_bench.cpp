// ktnmd as a real process under load:
// - NmGetIntSetting round trips per second through the runtime's client (readiness messages,
//   nested wait, framing, the store read), beside a plain blocking socket that sends the same
//   request bytes and reads the same reply;
// - durable writes (kNmSetIntSetting, one commit each with synchronous FULL) per second over a
//   raw socket; the value changes with every write, since a write of the value already stored
//   changes no page and so never reaches the disk;
// - throughput with 16 client threads at once, each on its own raw connection, against ktnmd and
//   against framing_peer (the same server, framing and dispatch, no store).
// BM_Goals prints two goals, each judged on the median of 9 rounds:
// - NmGetIntSetting at most 1.3 times the plain round trip: a round is 5000 round trips each way,
//   taken in alternating slices of 50 (A B B A ...) from the same thread to the same ktnmd, and
//   its ratio is the one total time over the other;
// - ktnmd's reads with 16 clients at least 0.9 times framing_peer's: a round gives each server
//   1 s in alternating slices of 50 ms, with the same 16 client threads switching together
//   between their two connections (bench/alternating_readers.h); each client reads the settings
//   editor's settings in turn, from a store made from the sample seed.
// Slices this short put the machine's other load on both sides of a round alike, which whole
// seconds taken one after the other did not. Both daemons run on one CPU, the last this program
// may use, and this program's threads on the others (bench/shared_server_cpu.h), so that neither
// server has a CPU to itself while the other shares one with another program.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/alternating_readers.h"
#include "bench/alternating_slices.h"
#include "bench/blocking_frame_client.h"
#include "bench/goal_check.h"
#include "bench/seconds_since.h"
#include "bench/shared_server_cpu.h"
#include "daemons/testing/nm_requests.h"
#include "runtime/nm_client.h"
#include "settings_editor/core/settings_catalogue.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"

namespace {

using daemons::testing::Bytes;

std::uint16_t gNmPort = 0;
std::uint16_t gPeerPort = 0;

using bench::BlockingFrameClient;
using bench::SecondsSince;

// The sample seed stores 60; the default asked for differs, so only the stored value passes.
bool RuntimeRoundTrip() {
  return NmGetIntSetting("SNMP", "PollInterval", 7) == 60;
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
  return daemons::testing::GetIntRequest("SNMP", "PollInterval", 7);
}

// The integer reads the settings editor makes when it opens, with its defaults.
std::vector<Bytes> EditorReadRequests() {
  std::vector<Bytes> requests;
  for (const SettingRow& row : kCatalogue) {
    if (row.kind != SettingKind::Community)
      requests.push_back(daemons::testing::GetIntRequest(row.section, row.key, row.defaultValue));
  }
  return requests;
}

void RawRoundTrips(benchmark::State& state, std::uint16_t port, const Bytes& request) {
  BlockingFrameClient client(port, request);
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
  BlockingFrameClient client(gNmPort, daemons::testing::SetIntRequest("Bench", "Written", 0));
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

struct RoundTripSeconds {
  double runtime = 0;
  double plain = 0;
};

// `count` round trips each way in alternating slices of `slice`; nullopt when one failed.
std::optional<RoundTripSeconds> AlternatingRoundTrips(BlockingFrameClient& plain, int count,
                                                      int slice) {
  RoundTripSeconds seconds;
  for (int i = 0; i < 2 * count / slice; ++i) {
    const bool runtime = bench::FirstSideTakesSlice(i);
    const Clock::time_point start = Clock::now();
    for (int trip = 0; trip < slice; ++trip) {
      if (!(runtime ? RuntimeRoundTrip() : plain.RoundTrip())) return std::nullopt;
    }
    (runtime ? seconds.runtime : seconds.plain) += SecondsSince(start);
  }
  return seconds;
}

void BM_Goals(benchmark::State& state) {
  constexpr int kRounds = 9;
  constexpr int kRoundTrips = 5000;
  constexpr int kRoundTripSlice = 50;
  constexpr int kClients = 16;
  constexpr int kReadSlices = 20;
  constexpr auto kReadSlice = std::chrono::milliseconds(50);
  BlockingFrameClient plain(gNmPort, ReadRequest());
  bench::AlternatingReaders readers(gNmPort, gPeerPort, kClients, EditorReadRequests());
  if (!plain.Connected() || !readers.Connected()) {
    state.SkipWithError("cannot connect to the daemons");
    return;
  }
  bench::GoalRatios rpc, reads;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const std::optional<RoundTripSeconds> trips =
          AlternatingRoundTrips(plain, kRoundTrips, kRoundTripSlice);
      const std::optional<bench::ReadRates> rates = readers.Measure(kReadSlices, kReadSlice);
      if (!trips || !rates) {
        state.SkipWithError("a round trip failed");
        return;
      }
      rpc.Add(trips->runtime / trips->plain);
      reads.Add(rates->first / rates->second);
      std::printf(
          "round %d: NmGetIntSetting %.1f us, plain %.1f us; ktnmd %.0f reads/s, framing_peer "
          "%.0f reads/s\n",
          round + 1, 1e6 * trips->runtime / kRoundTrips, 1e6 * trips->plain / kRoundTrips,
          rates->first, rates->second);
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
  kt_testing::TempDirectory dir;
  setenv("TEMP", dir.Path().c_str(), 1);
  setenv("KT_PROFILE_DIR", dir.Path().c_str(), 1);
  kt_testing::DaemonProcess daemon(KT_KTNMD_PATH, dir.Path(), "ktnmd.dat");
  if (!daemon.Start({"--store", dir.File("bench.db"), "--import", KT_SAMPLE_SEED_PATH})) {
    std::fprintf(stderr, "nm_bench: ktnmd did not start: %s\n", daemon.StderrText().c_str());
    return 1;
  }
  kt_testing::DaemonProcess peer(KT_FRAMING_PEER_PATH, dir.Path(), "framing_peer.dat");
  if (!peer.Start({})) {
    std::fprintf(stderr, "nm_bench: framing_peer did not start: %s\n", peer.StderrText().c_str());
    return 1;
  }
  gNmPort = daemon.Port();
  gPeerPort = peer.Port();
  if (const std::optional<int> cpu =
          bench::SeparateServersFromClients({daemon.Process().Pid(), peer.Process().Pid()})) {
    std::printf("ktnmd and framing_peer run on CPU %d, the benchmark's threads on the others\n",
                *cpu);
  } else {
    std::printf("ktnmd and framing_peer run where the system puts them\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  peer.Stop();
  daemon.Stop();
  return 0;
}
