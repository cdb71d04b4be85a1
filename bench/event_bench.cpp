// Events per second from a UDP sender on 127.0.0.1 through the event receiver (one datagram per
// readiness message) and the event dispatcher to a handler, on the poll message facility; and
// the dispatcher alone over a datagram already in memory.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/message_facility.h"
#include "runtime/event_dispatcher.h"
#include "runtime/event_receiver.h"
#include "runtime/wire.h"

namespace {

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

  const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(receiver.Port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::vector<unsigned char> datagram = ShowUnitDatagram();

  long expected = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      ::sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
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
BENCHMARK(BM_ReceiveAndDispatch)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
