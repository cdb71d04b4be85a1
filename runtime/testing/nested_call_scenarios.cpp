/*
 * Plays two cases of a call made while another call waits. In both, a task posted before the outer
 * Transact runs inside its wait, makes the inner call and then sets an atomic. The outer peer's
 * scripted step polls that atomic on the peer's own thread, which holds the outer reply back until
 * the inner call is over. The other results are plain variables, checked once the outer call has
 * returned.
 */
#include "runtime/testing/nested_call_scenarios.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/message_facility.h"
#include "platform/sockets.h"
#include "protocol/nm_protocol.h"
#include "runtime/event_receiver.h"
#include "runtime/rpc_connection.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/scripted_peer.h"
#include "runtime/testing/udp_port_block.h"
#include "runtime/testing/wait_task.h"

namespace {

using namespace std::chrono_literals;

// Long enough for a readiness message to be dispatched when reception is wrongly on.
constexpr auto kQuietTime = 200ms;

// Deliver follows callWaiting without a null check, so the pointer must be set before the receiver
// gets the sink.
struct CountingSink : EventSink {
  const bool* callWaiting = nullptr;
  int delivered = 0;
  int deliveredDuringCall = 0;
  void Deliver(MessageReader&) override {
    ++delivered;
    if (*callWaiting) ++deliveredDuringCall;
  }
};

// The request body is the procedure number alone. The result is Transact's own: the scenarios
// expect 0 for an answered call and RpcFailed for a refused one.
int Call(RpcConnection& connection, MessageReader& reply,
         std::int32_t procedure = kNmGetIntSetting) {
  MessageWriter request;
  request.PutInt32(procedure);
  return connection.Transact(request, reply);
}

// The scripted bodies hold 0 and then a number that tells the replies apart, so a body of 0, 2
// gives 2. Reading moves the reader on, so use it once per reply.
std::int32_t SecondField(MessageReader& reply) {
  std::int32_t code = -1, value = -1;
  reply.GetInt32(code);
  reply.GetInt32(value);
  return value;
}

void SendDatagram(std::uint16_t port) {
  const int sender = platform::NewSocket(SOCK_DGRAM);
  const sockaddr_in to = platform::LoopbackAddress(port);
  const unsigned char byte = 1;
  EXPECT_EQ(::sendto(sender, &byte, 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), 1);
  ::close(sender);
}

}  // namespace

void ExpectEventHeldUntilTheOuterCallEnds() {
  UdpPortBlock ports(4);
  ASSERT_FALSE(ports.Empty()) << "no free port range";
  // The block has held all four ports until now, so the receiver searches a range that was free a
  // moment ago.
  ports.ReleaseFrom(0);
  EventReceiver receiver(ports.First(), ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  bool outerWaiting = false;
  CountingSink sink;
  sink.callWaiting = &outerWaiting;
  receiver.SetSink(&sink);

  ScriptedPeer outerPeer;
  ScriptedPeer innerPeer;
  RpcConnection outer;
  RpcConnection inner;
  ASSERT_TRUE(outer.Open(outerPeer.Port()));
  ASSERT_TRUE(inner.Open(innerPeer.Port()));
  // The outer reply comes a quiet time after the datagram, which is sent once the inner call has
  // ended.
  std::atomic<std::int64_t> sentAt{0};
  outerPeer.Enqueue(PeerReply().SendWhen(
      [&] {
        // 0 means the datagram has not gone out yet. The clock's raw count is taken as
        // nanoseconds, so the steady clock must tick in that unit.
        const std::int64_t sent = sentAt.load();
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return sent != 0 && now - std::chrono::nanoseconds(sent) > kQuietTime;
      },
      FrameOf(BodyBuilder().Int32(0).Int32(1))));
  innerPeer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(2)));

  // Starts at a value other than the expected 0, so the check fails if the task did not run.
  int innerResult = 1;
  WaitTask task;
  task.Post([&] {
    MessageReader innerReply;
    innerResult = Call(inner, innerReply);
    SendDatagram(receiver.Port());
    // Set after the send, so the quiet time does not begin before the datagram is out.
    sentAt = std::chrono::steady_clock::now().time_since_epoch().count();
  });
  outerWaiting = true;
  MessageReader outerReply;
  const int outerResult = Call(outer, outerReply);
  outerWaiting = false;

  EXPECT_EQ(innerResult, 0);
  EXPECT_EQ(outerResult, 0);
  EXPECT_EQ(SecondField(outerReply), 1);
  EXPECT_EQ(sink.deliveredDuringCall, 0) << "an event handler ran inside the outer call";
  // The held event needs a wait in which to be dispatched; this one ends at the first delivery.
  platform::Facility().NestedWait([&](bool) { return sink.delivered > 0; }, 2s);
  EXPECT_EQ(sink.delivered, 1) << "the held datagram is delivered after the call";
  outerPeer.Stop();  // its script reads sentAt, which goes first
}

void ExpectCallOnTheWaitingConnectionRefused(const LogCapture& log) {
  ScriptedPeer peer;
  RpcConnection connection;
  ASSERT_TRUE(connection.Open(peer.Port()));
  std::atomic<bool> innerTried{false};
  peer.Enqueue(PeerReply().SendWhen([&] { return innerTried.load(); },
                                    FrameOf(BodyBuilder().Int32(0).Int32(1))));
  // Were the refused request to reach the peer, it would use up this reply and the last call would
  // not read 2.
  peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(2)));

  int innerResult = 1;
  std::int32_t innerLength = -1;
  WaitTask task;
  task.Post([&] {
    MessageReader innerReply;
    // A procedure other than the outer call's, so this request would stand out in the peer's
    // record.
    innerResult = Call(connection, innerReply, kNmGetStringSetting);
    innerLength = innerReply.length;
    innerTried = true;
  });
  MessageReader outerReply;
  EXPECT_EQ(Call(connection, outerReply), 0);
  EXPECT_TRUE(task.Ran());
  EXPECT_EQ(innerResult, RpcFailed);
  EXPECT_EQ(innerLength, 0);
  EXPECT_EQ(SecondField(outerReply), 1) << "the outer call gets its own reply";
  EXPECT_TRUE(log.Contains("Request refused: a call on this connection is still waiting"));

  MessageReader nextReply;
  EXPECT_EQ(Call(connection, nextReply), 0);
  EXPECT_EQ(SecondField(nextReply), 2) << "the next call gets the next reply";
  ASSERT_TRUE(peer.WaitForRequests(2));
  EXPECT_EQ(peer.Requests(), (std::vector<Bytes>{BodyBuilder().Int32(kNmGetIntSetting),
                                                 BodyBuilder().Int32(kNmGetIntSetting)}))
      << "the refused request never went out";
  peer.Stop();  // its script reads innerTried, which goes first
}
