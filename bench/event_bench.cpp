// Events per second to a handler, on the poll message facility:
// - from a real ktpmd process: a tool's connection asks it for wm_ShowUnit events (kPmSendEvent,
//   pipelined in batches), ktpmd sends each as a datagram to the port that the runtime
//   registered with PmRegister, and the shared client's receiver and dispatcher hand it to the
//   registered handler (built when the daemon testing library is);
// - from UDP senders on threads of their own through the event receiver and the event
//   dispatcher, so that datagrams the receiver cannot take in time are lost and counted;
// - the dispatcher alone over a datagram already in memory.
// BM_Goals prints two goals: none lost of 1,000,000 events sent at 100,000 a second, in every one
// of 9 runs; and with four senders offering as much as they can, the receiver and dispatcher take
// at least 0.9 times what a plain receiver takes (one datagram per poll), in alternating rounds.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/blocking_socket_io.h"
#include "bench/goal_check.h"
#include "bench/seconds_since.h"
#include "platform/message_facility.h"
#include "platform/sockets.h"
#include "protocol/pm_events.h"
#include "protocol/wire.h"
#include "runtime/event_dispatcher.h"
#include "runtime/event_receiver.h"

#ifdef KT_KTPMD_PATH
#include <cstdlib>

#include "daemons/server/reply_writer.h"
#include "protocol/pm_protocol.h"
#include "runtime/pm_client.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#endif

namespace {

using bench::ReadAll;
using bench::SecondsSince;
using bench::SendAll;

constexpr std::int32_t kShowUnitId = 0x5005;
constexpr int kBatch = 64;

class CountingHandler : public DefaultPmEventHandler {
 public:
  long units = 0;
  void OnShowUnit(const char* s) override { units += s != nullptr; }
};

class DispatchingSink : public EventSink {
 public:
  explicit DispatchingSink(EventDispatcher& dispatcher) : m_dispatcher(dispatcher) {}
  void Deliver(MessageReader& datagram) override { m_dispatcher.Dispatch(datagram); }

 private:
  EventDispatcher& m_dispatcher;
};

// The fields of the wm_ShowUnit event that every benchmark sends.
std::vector<unsigned char> ShowUnitFields() {
  MessageWriter writer;
  protocol::EncodeEvent(writer, protocol::ShowUnitEvent{"NODE1"});
  std::vector<unsigned char> bytes(writer.Size());
  writer.CopyTo(bytes.data());
  return bytes;
}

std::vector<unsigned char> ShowUnitDatagram() {
  return protocol::EventDatagram(kShowUnitId, ShowUnitFields());
}

using Clock = std::chrono::steady_clock;

// The runtime's receiver on this thread, handing every datagram to the dispatcher and a counting
// handler.
class RuntimeReceiver {
 public:
  RuntimeReceiver() : m_sink(m_dispatcher) {
    SetRegisteredHandler(&m_handler);
    m_dispatcher.SetEventId(kEventShowUnit, kShowUnitId);
    m_open = m_receiver.Open(0);
    m_receiver.SetSink(&m_sink);
  }
  ~RuntimeReceiver() { SetRegisteredHandler(nullptr); }
  bool Open() const { return m_open; }
  std::uint16_t Port() const { return m_receiver.Port(); }
  long Handled() const { return m_handler.units; }
  // Dispatches until `done` holds or nothing has arrived for `quiet`.
  template <typename Done>
  void RunUntil(Done&& done, std::chrono::milliseconds quiet) {
    while (!done()) {
      const long before = m_handler.units;
      platform::Facility().NestedWait([&](bool) { return done(); }, quiet);
      if (m_handler.units == before && !done()) return;
    }
  }

 private:
  CountingHandler m_handler;
  EventDispatcher m_dispatcher;
  DispatchingSink m_sink;
  EventReceiver m_receiver;
  bool m_open = false;
};

// Sends wm_ShowUnit datagrams to 127.0.0.1:port from a thread of its own: `count` of them at
// `perSecond` (0: as fast as it can, until Stop). Counts what the kernel took.
class DatagramSender {
 public:
  DatagramSender(std::uint16_t port, long count, double perSecond)
      : m_socket(platform::NewSocket(SOCK_DGRAM)) {
    platform::ConnectLoopback(m_socket, port);
    m_thread = std::thread([this, count, perSecond] { Send(count, perSecond); });
  }
  ~DatagramSender() {
    Stop();
    ::close(m_socket);
  }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  bool Finished() const { return m_finished; }
  long Sent() const { return m_sent; }

 private:
  void Send(long count, double perSecond) {
    const std::vector<unsigned char> datagram = ShowUnitDatagram();
    const Clock::time_point start = Clock::now();
    long sent = 0;
    while (!m_stop && (count == 0 || sent < count)) {
      if (perSecond > 0 && static_cast<double>(sent) >= SecondsSince(start) * perSecond) continue;
      if (::send(m_socket, datagram.data(), datagram.size(), 0) > 0) ++sent;
      if ((sent & 1023) == 0) m_sent = sent;
    }
    m_sent = sent;
    m_finished = true;
  }

  int m_socket;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_finished{false};
  std::atomic<long> m_sent{0};
  std::thread m_thread;
};

// One burst of `count` events at `perSecond`; returns how many were lost.
long LostOfBurst(long count, double perSecond) {
  RuntimeReceiver receiver;
  if (!receiver.Open()) return count;
  DatagramSender sender(receiver.Port(), count, perSecond);
  receiver.RunUntil([&] { return sender.Finished() && receiver.Handled() >= sender.Sent(); },
                    std::chrono::milliseconds(500));
  sender.Stop();
  return sender.Sent() - receiver.Handled();
}

void BM_ReceiveAndDispatch(benchmark::State& state) {
  constexpr long kBurst = 100000;
  constexpr double kPerSecond = 100000;
  long lost = 0;
  for (auto _ : state) lost += LostOfBurst(kBurst, kPerSecond);
  state.SetItemsProcessed(state.iterations() * kBurst - lost);
  state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_ReceiveAndDispatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

constexpr int kFloodSenders = 4;

std::vector<std::unique_ptr<DatagramSender>> Flood(std::uint16_t port) {
  std::vector<std::unique_ptr<DatagramSender>> senders;
  for (int i = 0; i < kFloodSenders; ++i)
    senders.push_back(std::make_unique<DatagramSender>(port, 0, 0));
  return senders;
}

// Events per second that the runtime's receiver and dispatcher hand to the handler while four
// senders offer as many as they can for `seconds`.
double RuntimeTakesPerSecond(double seconds) {
  RuntimeReceiver receiver;
  if (!receiver.Open()) return 0;
  auto senders = Flood(receiver.Port());
  const Clock::time_point start = Clock::now();
  const long before = receiver.Handled();
  receiver.RunUntil([&] { return SecondsSince(start) >= seconds; }, std::chrono::milliseconds(100));
  const double rate = static_cast<double>(receiver.Handled() - before) / SecondsSince(start);
  for (auto& sender : senders) sender->Stop();
  return rate;
}

// The same for a plain receiver: poll, then one recvfrom, the size and sender looked at.
double PlainTakesPerSecond(double seconds) {
  const int socket = platform::BoundLoopbackSocket(SOCK_DGRAM, 0, true);
  if (socket < 0) return 0;
  auto senders = Flood(platform::BoundPort(socket));
  long taken = 0;
  unsigned char buffer[kEventDatagramBufferSize];
  const Clock::time_point start = Clock::now();
  while (SecondsSince(start) < seconds) {
    pollfd readable{socket, POLLIN, 0};
    if (::poll(&readable, 1, 100) <= 0) continue;
    sockaddr_storage sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t size = ::recvfrom(socket, buffer, sizeof buffer, MSG_TRUNC,
                                    reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (size > 0 && static_cast<std::size_t>(size) <= sizeof buffer &&
        AcceptEventSender(reinterpret_cast<const sockaddr*>(&sender), senderLength))
      ++taken;
  }
  const double rate = static_cast<double>(taken) / SecondsSince(start);
  for (auto& sender : senders) sender->Stop();
  ::close(socket);
  return rate;
}

void BM_Goals(benchmark::State& state) {
  constexpr int kLossRuns = 9;
  constexpr long kLossBurst = 1000000;
  constexpr double kLossPerSecond = 100000;
  constexpr int kRateRounds = 9;
  constexpr double kRateSeconds = 1.0;
  int runsWithoutLoss = 0;
  long worstLoss = 0;
  bench::GoalRatios rates;
  for (auto _ : state) {
    for (int run = 0; run < kLossRuns; ++run) {
      const long lost = LostOfBurst(kLossBurst, kLossPerSecond);
      std::printf("run %d: %ld of %ld lost\n", run + 1, lost, kLossBurst);
      runsWithoutLoss += lost == 0;
      worstLoss = std::max(worstLoss, lost);
    }
    for (int round = 0; round < kRateRounds; ++round) {
      const double runtime = RuntimeTakesPerSecond(kRateSeconds);
      const double plain = PlainTakesPerSecond(kRateSeconds);
      std::printf("round %d: receiver and dispatcher %.0f/s, plain receiver %.0f/s\n", round + 1,
                  runtime, plain);
      if (plain > 0) rates.Add(runtime / plain);
    }
  }
  std::printf("GOAL events lost of %ld at %.0f/s: none lost in %d of %d runs (most lost %ld): %s\n",
              kLossBurst, kLossPerSecond, runsWithoutLoss, kLossRuns, worstLoss,
              runsWithoutLoss == kLossRuns ? "holds" : "fails");
  bench::ReportGoal("receiver and dispatcher / plain receiver, 4 senders flooding", rates,
                    bench::GoalBound::AtLeast, 0.9, bench::GoalJudged::OnMedian);
  state.counters["runs_without_loss"] = runsWithoutLoss;
  state.counters["rate_ratio_median"] = rates.Median();
}
BENCHMARK(BM_Goals)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DispatchOnly(benchmark::State& state) {
  CountingHandler handler;
  SetRegisteredHandler(&handler);
  EventDispatcher dispatcher;
  dispatcher.SetEventId(kEventShowUnit, kShowUnitId);
  std::vector<unsigned char> datagram = ShowUnitDatagram();
  for (auto _ : state) {
    MessageReader reader;
    reader.data = datagram.data();
    reader.cursor = reader.data;
    reader.length = static_cast<std::int32_t>(datagram.size());
    dispatcher.Dispatch(reader);
    reader.data = nullptr;  // the bytes belong to the vector
  }
  state.SetItemsProcessed(handler.units);
  SetRegisteredHandler(nullptr);
}
BENCHMARK(BM_DispatchOnly);

#ifdef KT_KTPMD_PATH

constexpr std::int32_t kViewerProgram = 26;
std::uint16_t gKtpmdPort = 0;

// A tool's blocking connection to ktpmd that asks for a batch of wm_ShowUnit events to program 26
// in one write, and reads the batch's replies, each of which must say one program was reached.
class SendEventTool {
 public:
  SendEventTool() : m_fd(platform::ConnectedLoopbackSocket(gKtpmdPort)) {
    daemons::ReplyWriter body;
    protocol::EncodeRequest(
        body, protocol::PmSendEventRequest{kViewerProgram, "wm_ShowUnit", ShowUnitFields()});
    const std::vector<unsigned char> frame = daemons::FrameOf(body.Bytes());
    for (int i = 0; i < kBatch; ++i) m_batch.insert(m_batch.end(), frame.begin(), frame.end());
    m_connected = m_fd >= 0;
  }
  ~SendEventTool() {
    if (m_fd >= 0) ::close(m_fd);
  }
  SendEventTool(const SendEventTool&) = delete;
  SendEventTool& operator=(const SendEventTool&) = delete;

  bool Connected() const { return m_connected; }
  bool SendBatch() { return SendAll(m_fd, m_batch.data(), m_batch.size()); }
  // Each reply: length 8, result code 0, one program reached.
  bool ReadReplies() {
    static const unsigned char kReached[12] = {0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < kBatch; ++i) {
      unsigned char reply[sizeof kReached];
      if (!ReadAll(m_fd, reply, sizeof reply) || std::memcmp(reply, kReached, sizeof reply) != 0)
        return false;
    }
    return true;
  }

 private:
  int m_fd;
  bool m_connected = false;
  std::vector<unsigned char> m_batch;
};

void BM_KtpmdToHandler(benchmark::State& state) {
  if (gKtpmdPort == 0) {
    state.SkipWithError("ktpmd did not start");
    return;
  }
  CountingHandler handler;
  // The shared client's connection and receiver; the ids come from the daemon.
  if (!PmRegister(kViewerProgram, nullptr, -1, -1, true, &handler)) {
    state.SkipWithError("PmRegister failed");
    SetRegisteredHandler(nullptr);
    return;
  }
  SendEventTool tool;
  if (!tool.Connected()) {
    state.SkipWithError("no connection to ktpmd");
    SetRegisteredHandler(nullptr);
    return;
  }
  long expected = 0;
  for (auto _ : state) {
    if (!tool.SendBatch()) {
      state.SkipWithError("send-event requests not sent");
      break;
    }
    expected += kBatch;
    if (!platform::Facility().NestedWait([&](bool) { return handler.units >= expected; },
                                         std::chrono::seconds(5))) {
      state.SkipWithError("events lost");
      break;
    }
    if (!tool.ReadReplies()) {
      state.SkipWithError("ktpmd did not reach the program");
      break;
    }
  }
  state.SetItemsProcessed(handler.units);
  SetRegisteredHandler(nullptr);
}
BENCHMARK(BM_KtpmdToHandler)->Unit(benchmark::kMicrosecond)->UseRealTime();

#endif  // KT_KTPMD_PATH

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
#ifdef KT_KTPMD_PATH
  kt_testing::TempDirectory dir;
  setenv("TEMP", dir.Path().c_str(), 1);
  setenv("KT_PROFILE_DIR", dir.Path().c_str(), 1);
  kt_testing::DaemonProcess daemon(KT_KTPMD_PATH, dir.Path(), "ktpmd.dat");
  if (daemon.Start({})) {
    gKtpmdPort = daemon.Port();
  } else {
    std::fprintf(stderr, "event_bench: ktpmd did not start: %s\n", daemon.StderrText().c_str());
  }
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
#ifdef KT_KTPMD_PATH
  daemon.Stop();
#endif
  return 0;
}
