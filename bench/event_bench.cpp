// Events per second to a handler, on the poll message facility:
// - from a real ktpmd process: a tool's connection asks it for wm_ShowUnit events (send-event
//   procedure 1000, pipelined in batches), ktpmd sends each as a datagram to the port that the
//   runtime registered with PmRegister, and the shared client's receiver and dispatcher hand it
//   to the registered handler (built when the daemon testing library is);
// - from a plain UDP sender on 127.0.0.1 through the event receiver (one datagram per readiness
//   message) and the event dispatcher;
// - the dispatcher alone over a datagram already in memory.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/blocking_socket_io.h"
#include "platform/message_facility.h"
#include "platform/sockets.h"
#include "runtime/event_dispatcher.h"
#include "runtime/event_receiver.h"
#include "runtime/wire.h"

#ifdef KT_KTPMD_PATH
#include <cstdio>
#include <cstdlib>

#include "daemons/server/reply_writer.h"
#include "daemons/testing/daemon_process.h"
#include "platform/testing/temp_directory.h"
#include "runtime/pm_client.h"
#include "runtime/pm_protocol.h"
#endif

namespace {

using bench::ReadAll;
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

std::vector<unsigned char> ShowUnitDatagram() {
  MessageWriter writer;
  writer.PutInt32(kShowUnitId);
  writer.PutString("NODE1");
  std::vector<unsigned char> bytes(writer.Size());
  writer.CopyTo(bytes.data());
  return bytes;
}

void BM_ReceiveAndDispatch(benchmark::State& state) {
  CountingHandler handler;
  SetRegisteredHandler(&handler);
  EventDispatcher dispatcher;
  dispatcher.SetEventId(kEventShowUnit, kShowUnitId);
  DispatchingSink sink(dispatcher);
  EventReceiver receiver;
  if (!receiver.Open(0)) {
    state.SkipWithError("no event port");
    return;
  }
  receiver.SetSink(&sink);

  const int sender = platform::NewSocket(SOCK_DGRAM);
  const sockaddr_in to = platform::LoopbackAddress(receiver.Port());
  const std::vector<unsigned char> datagram = ShowUnitDatagram();

  long expected = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      ::sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    expected += kBatch;
    if (!platform::Facility().NestedWait([&](bool) { return handler.units >= expected; },
                                         std::chrono::seconds(5))) {
      state.SkipWithError("datagrams lost");
      break;
    }
  }
  state.SetItemsProcessed(handler.units);
  ::close(sender);
  SetRegisteredHandler(nullptr);
}
BENCHMARK(BM_ReceiveAndDispatch)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
    body.PutInt32(kPmSendEvent);
    body.PutInt32(kViewerProgram);
    body.PutString("wm_ShowUnit");
    body.PutString("NODE1");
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
  platform::testing::TempDirectory dir;
  setenv("TEMP", dir.Path().c_str(), 1);
  setenv("KT_PROFILE_DIR", dir.Path().c_str(), 1);
  daemons::testing::DaemonProcess daemon(KT_KTPMD_PATH, dir.Path(), "ktpmd.dat");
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
