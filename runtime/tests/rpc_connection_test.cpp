/*
 * Checks one request and reply exchange at a time on the RPC connection: the framing on the wire,
 * the result of each way a call can end, and the trace lines it leaves in the log. Transact sends
 * a frame with a 4-byte length in front and then waits, and other work on the same thread can run
 * inside that wait. Several tests use this by posting a task that closes, notifies or calls again
 * during a call. Others leave the stream in an odd state between calls and check what the next
 * call makes of it.
 */
#include "runtime/rpc_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sockets.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/nested_call_scenarios.h"
#include "runtime/testing/scripted_peer.h"
#include "runtime/testing/wait_task.h"

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// The messages of the log from the first one that starts with `from` on.
std::vector<std::string> From(const std::vector<std::string>& messages, const std::string& from) {
  // The match has to be at position 0 of the message. When nothing matches, the iterator is the
  // end and the result is empty.
  auto it = std::find_if(messages.begin(), messages.end(),
                         [&](const std::string& m) { return m.rfind(from, 0) == 0; });
  return std::vector<std::string>(it, messages.end());
}

// Counts by prefix because many trace lines end in a time that differs from run to run.
int CountStartingWith(const std::vector<std::string>& messages, const std::string& prefix) {
  return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                        [&](const auto& m) { return m.rfind(prefix, 0) == 0; }));
}

class RpcConnectionTest : public ::testing::Test {
 protected:
  // The connection is open before each test body starts. A fatal failure here keeps the test body
  // from running.
  void SetUp() override { ASSERT_TRUE(m_connection.Open(m_peer.Port())); }

  // A request of one procedure number and one argument: an 8-byte body.
  int Call(MessageReader& reply, std::int32_t procedure = 701, std::int32_t argument = 5) {
    MessageWriter request;
    request.PutInt32(procedure);
    request.PutInt32(argument);
    return m_connection.Transact(request, reply);
  }

  // Destruction runs from the bottom up, so the connection closes before its peer stops, and the
  // log outlives both.
  LogCapture m_log;
  ScriptedPeer m_peer;
  RpcConnection m_connection;
};

// The frame is the body length 8 and then two integers, high byte first: 701 is 0x02BD and 5 is
// 0x05. The length does not count its own four bytes.
TEST_F(RpcConnectionTest, SendsLengthPrefixedFrameAndReceivesWholeReply) {
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(42)));
  MessageReader reply;
  ASSERT_EQ(Call(reply), 0);
  ASSERT_TRUE(m_peer.WaitForRequests(1));
  EXPECT_EQ(m_peer.RequestFrames()[0],
            (Bytes{0, 0, 0, 8, 0x00, 0x00, 0x02, 0xBD, 0x00, 0x00, 0x00, 0x05}));
  ASSERT_EQ(reply.length, 8);
  // Transact leaves the cursor at the start of the body, so the caller reads the result code
  // itself as the first field.
  EXPECT_EQ(reply.cursor, reply.data);
  std::int32_t code = -1, value = 0;
  ASSERT_TRUE(reply.GetInt32(code));
  ASSERT_TRUE(reply.GetInt32(value));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(value, 42);
}

// A reply that is there in full takes two reads: 4 bytes for the length, then 8 for the body. The
// times vary, so only their form is checked.
TEST_F(RpcConnectionTest, WholeReplyTraceAtLevel2) {
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(42)));
  MessageReader reply;
  ASSERT_EQ(Call(reply), 0);
  EXPECT_THAT(From(m_log.Messages(), "Start Request"),
              ElementsAre("Start Request", MatchesRegex("SendReq, [0-9]+msec"),
                          MatchesRegex("SendReqDone, [0-9]+msec"),
                          MatchesRegex("ReceiveResp1, rc=4, [0-9]+msec"),
                          MatchesRegex("ReceiveResp2, rc=8, [0-9]+msec")));
}

TEST_F(RpcConnectionTest, ReplyInPiecesLogsEveryRead) {
  // Each piece waits until the client has read the one before, so the reads are exactly these.
  const Bytes frame = FrameOf(BodyBuilder().Int32(0).Int32(42));
  // The prefix and count are copied into the returned condition, since it is evaluated later, when
  // the arguments of this helper are gone.
  auto seen = [this](std::string prefix, int count) {
    return [this, prefix, count] { return CountStartingWith(m_log.Messages(), prefix) >= count; };
  };
  PeerReply reply;
  // The 12-byte frame is split into pieces of 2, 2, 5 and 3 bytes. The third piece waits for a
  // body read that returned -1, which shows that the length was complete and the client went back
  // to waiting without an error.
  reply.Send(Bytes(frame.begin(), frame.begin() + 2))
      .SendWhen(seen("ReceiveResp1, rc=2", 1), Bytes(frame.begin() + 2, frame.begin() + 4))
      .SendWhen(seen("ReceiveResp2, rc=-1", 1), Bytes(frame.begin() + 4, frame.begin() + 9))
      .SendWhen(seen("ReceiveResp2, rc=5", 1), Bytes(frame.begin() + 9, frame.end()));
  m_peer.Enqueue(reply);
  MessageReader received;
  ASSERT_EQ(Call(received), 0);
  EXPECT_EQ(received.length, 8);
  std::vector<std::string> reads;
  for (const std::string& m : From(m_log.Messages(), "ReceiveResp")) {
    // Cuts the time off: the first comma after "rc=" ends the part that is the same in each run.
    reads.push_back(m.substr(0, m.find(", ", m.find("rc="))));
  }
  EXPECT_THAT(reads, ElementsAre("ReceiveResp1, rc=2", "ReceiveResp1, rc=2", "ReceiveResp2, rc=-1",
                                 "ReceiveResp2, rc=5", "ReceiveResp2, rc=3"));
}

// A reply script that never yields a full answer, with the result the call must give.
struct BrokenReplyCase {
  const char* name;
  PeerReply reply;
  int expected;
};

class RpcBrokenReply : public RpcConnectionTest,
                       public ::testing::WithParamInterface<BrokenReplyCase> {};

TEST_P(RpcBrokenReply, EndsTheCall) {
  m_peer.Enqueue(GetParam().reply);
  MessageReader reply;
  EXPECT_EQ(Call(reply), GetParam().expected);
  // The connection still counts as open: it never reconnects or closes by itself.
  EXPECT_TRUE(m_connection.IsOpen());
}

// Its frame has 12 bytes: cut after 3 it ends inside the length, cut after 7 it ends three bytes
// into the body.
const Bytes kReplyBody = BodyBuilder().Int32(0).Int32(42);

// All four outcomes share one result. A length of zero counts as closed too, although the peer has
// not closed the stream, since no reply can be empty of its result code.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RpcBrokenReply,
    ::testing::Values(
        BrokenReplyCase{"CloseBeforeReply", PeerReply().Close(), RpcClosed},
        BrokenReplyCase{"CloseInsideLength", PeerReply::CloseAfter(kReplyBody, 3), RpcClosed},
        BrokenReplyCase{"CloseInsideBody", PeerReply::CloseAfter(kReplyBody, 7), RpcClosed},
        BrokenReplyCase{"LengthZero", PeerReply().Send(LengthPrefix(0)), RpcClosed}),
    [](const auto& info) { return std::string(info.param.name); });

// The length is refused before any body is stored, so the reader keeps no data. The connection has
// to close here, unlike after a broken reply, because the unread body bytes would otherwise be
// taken for the next frame.
TEST_F(RpcConnectionTest, OversizeReplyIsRefusedAndClosesConnection) {
  Bytes body(100, 0x55);
  m_peer.Enqueue(PeerReply().Send(LengthPrefix(40000)).Send(body));
  MessageReader reply;
  EXPECT_EQ(Call(reply), RpcFailed);
  EXPECT_EQ(reply.data, nullptr);
  EXPECT_FALSE(m_connection.IsOpen());
  EXPECT_EQ(CountStartingWith(m_log.Messages(), "ckp5: reply length 40000 exceeds 32767"), 1);
  EXPECT_TRUE(m_peer.WaitForNoConnections());
}

// The upper edge of the limit: 32767 bytes still pass, since only a length that exceeds it is
// refused. The body keeps its result code of 0 in front and is filled up with 0x33.
TEST_F(RpcConnectionTest, LargestReplyIsAccepted) {
  Bytes body = BodyBuilder().Int32(0);
  body.resize(32767, 0x33);
  m_peer.Enqueue(PeerReply::Whole(body));
  MessageReader reply;
  ASSERT_EQ(Call(reply), 0);
  EXPECT_EQ(reply.length, 32767);
}

// The peer never answers, so the call can end only through the posted task, which runs inside the
// wait. Losing the window also makes the connection count as not open.
TEST_F(RpcConnectionTest, WindowDestroyedDuringCallEndsNotConnected) {
  m_peer.Enqueue(PeerReply::Silent());
  WaitTask task;
  task.Post([this] { platform::Facility().DestroyWindow(m_connection.Window()); });
  MessageReader reply;
  EXPECT_EQ(Call(reply), RpcNotConnected);
  EXPECT_TRUE(task.Ran());
  EXPECT_FALSE(m_connection.IsOpen());
}

// What happens inside the wait, and which result the order of the checks gives.
struct CheckOrderCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and get the connection as
  // their argument.
  void (*during)(RpcConnection&);
  int expected;
};

class RpcCheckOrder : public RpcConnectionTest,
                      public ::testing::WithParamInterface<CheckOrderCase> {};

TEST_P(RpcCheckOrder, FirstMatchingCheckWins) {
  m_peer.Enqueue(PeerReply::Silent());
  WaitTask task;
  task.Post([this] { GetParam().during(m_connection); });
  MessageReader reply;
  EXPECT_EQ(Call(reply), GetParam().expected);
}

// A close notification alone gives RpcClosed. When Close follows it in the same task, both
// conditions hold at once, and RpcNotConnected shows that the test for an open connection comes
// before the received result.
INSTANTIATE_TEST_SUITE_P(
    Results, RpcCheckOrder,
    ::testing::Values(
        CheckOrderCase{"CloseNotification",
                       [](RpcConnection& c) { c.OnSocketEvent(platform::kSocketClosed); },
                       RpcClosed},
        CheckOrderCase{"NotOpenBeforeReceiveResult",
                       [](RpcConnection& c) {
                         c.OnSocketEvent(platform::kSocketClosed);
                         c.Close();
                       },
                       RpcNotConnected},
        CheckOrderCase{"ClosedUnderTheCall", [](RpcConnection& c) { c.Close(); }, RpcNotConnected}),
    [](const auto& info) { return std::string(info.param.name); });

// A handler that runs during a call makes a call on another connection: the inner wait also
// carries the outer call on, whose checks run once the handler returns.
TEST_F(RpcConnectionTest, CallOnAnotherConnectionFromAHandlerDuringACall) {
  ScriptedPeer otherPeer;
  RpcConnection other;
  ASSERT_TRUE(other.Open(otherPeer.Port()));
  // The outer reply comes once the inner request is out, the inner one once the outer reply has
  // been read.
  m_peer.Enqueue(PeerReply().SendWhen([&] { return !otherPeer.Requests().empty(); },
                                      FrameOf(BodyBuilder().Int32(0).Int32(1))));
  otherPeer.Enqueue(PeerReply().SendWhen(
      [this] { return CountStartingWith(m_log.Messages(), "ReceiveResp2") > 0; },
      FrameOf(BodyBuilder().Int32(0).Int32(2))));
  // Starts at a value that is not success, so a task that never ran would fail the check below.
  int innerResult = 1;
  WaitTask task;
  task.Post([&] {
    MessageWriter request;
    request.PutInt32(702);
    MessageReader innerReply;
    innerResult = other.Transact(request, innerReply);
  });
  MessageReader outerReply;
  EXPECT_EQ(Call(outerReply), 0);
  EXPECT_EQ(innerResult, 0);
  // The outer reply was read during the inner call, and it must still be whole once control is
  // back in the outer one.
  EXPECT_EQ(outerReply.length, 8);
  m_peer.Stop();  // its script looks at the other peer, which goes first
}

TEST(RpcNestedCalls, AnInnerCallOnAnotherConnectionLeavesEventsHeldUntilTheOuterCallEnds) {
  ExpectEventHeldUntilTheOuterCallEnds();
}

TEST(RpcNestedCalls, ACallOnTheWaitingConnectionIsRefusedAndTheWaitingCallGetsItsReply) {
  LogCapture log;
  ExpectCallOnTheWaitingConnectionRefused(log);
}

// The notification is injected while the peer is still connected. A new call starts without it, so
// a stale event cannot fail a call whose connection works.
TEST_F(RpcConnectionTest, CloseNotificationBetweenCallsIsClearedByNextCall) {
  m_peer.SetResponder([](const Bytes&) { return PeerReply::Whole(BodyBuilder().Int32(0)); });
  MessageReader first;
  ASSERT_EQ(Call(first), 0);
  m_connection.OnSocketEvent(platform::kSocketClosed);
  MessageReader second;
  EXPECT_EQ(Call(second), 0);
  EXPECT_EQ(second.length, 4);
}

// Here the peer has really closed, so the next call finds the end of the stream for itself,
// whatever was cleared at its start.
TEST_F(RpcConnectionTest, DaemonClosedBetweenCallsGivesClosed) {
  m_peer.SetResponder([](const Bytes&) { return PeerReply::Whole(BodyBuilder().Int32(0)); });
  MessageReader first;
  ASSERT_EQ(Call(first), 0);
  m_peer.CloseConnections();
  MessageReader second;
  EXPECT_EQ(Call(second), RpcClosed);
  // Timing decides where the close is noticed: directly after the send, or in a read that returns
  // 0. Both are accepted, and both must give RpcClosed.
  EXPECT_THAT(From(m_log.Messages(), "Start Request").back(),
              MatchesRegex("SendReqDone, [0-9]+msec|ReceiveResp[12], rc=0, [0-9]+msec"));
}

// A daemon that ends its side of the stream but keeps reading: no reply can come any more, and
// every later call must say so instead of waiting for ever.
TEST(RpcConnectionHalfClosedTest, EveryCallAfterTheDaemonsEndOfStreamIsClosed) {
  LogCapture log;
  // Port 0 lets the system choose a free port, which BoundPort then reads back.
  const int listener = platform::BoundLoopbackSocket(SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The backlog lets Open finish its connect before accept is called, so a single thread can play
  // both sides.
  ASSERT_EQ(::listen(listener, 1), 0);
  const std::uint16_t port = platform::BoundPort(listener);
  ASSERT_NE(port, 0);
  RpcConnection connection;
  ASSERT_TRUE(connection.Open(port));
  const int peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  // Half a length prefix, then the end of the daemon's sending side.
  const unsigned char partial[2] = {0, 0};
  ASSERT_EQ(::send(peer, partial, sizeof partial, MSG_NOSIGNAL), 2);
  // Only the sending direction ends. The peer socket stays open, so the client's sends still
  // succeed and cannot reveal that no reply is possible.
  ASSERT_EQ(::shutdown(peer, SHUT_WR), 0);
  // The end of the stream arrives once but holds from then on, so one call is not enough: the
  // later ones must find it again without a new event.
  for (int call = 0; call < 4; ++call) {
    MessageWriter request;
    request.PutInt32(701);
    MessageReader reply;
    EXPECT_EQ(connection.Transact(request, reply), RpcClosed) << "call " << call;
    reply.Release();
  }
  ::close(peer);
  ::close(listener);
}

// A peer that answers every request twice, both frames in one send: the first carries the
// request's argument, the second a value that no request asked for.
PeerReply AnswerTwice(const Bytes& request) {
  // Bytes 4 to 7 of the body hold the argument, after the procedure number. The request must
  // therefore have at least 8 bytes.
  const Bytes argument(request.begin() + 4, request.begin() + 8);
  Bytes both = FrameOf(BodyBuilder().Int32(0).Raw(argument));
  const Bytes stray = FrameOf(BodyBuilder().Int32(0).Int32(999));
  both.insert(both.end(), stray.begin(), stray.end());
  return PeerReply().Send(both);
}

// Reads past the result code to the value, and so moves the cursor; it can be used once for each
// reply.
std::int32_t SecondField(MessageReader& reply) {
  std::int32_t code = -1, value = -1;
  EXPECT_TRUE(reply.GetInt32(code) && reply.GetInt32(value));
  return value;
}

// Without the discard, the second call would read 999 from the first answer and each later call
// would be one reply behind. Three calls give two log lines, because the last stray frame has no
// request after it. Each is 12 bytes: 4 of length and 8 of body.
TEST_F(RpcConnectionTest, StrayReplyIsDiscardedBeforeTheNextRequest) {
  m_peer.SetResponder(AnswerTwice);
  for (std::int32_t argument : {1, 2, 3}) {
    MessageReader reply;
    ASSERT_EQ(Call(reply, 701, argument), 0);
    EXPECT_EQ(SecondField(reply), argument);
    reply.Release();
  }
  EXPECT_EQ(
      CountStartingWith(m_log.Messages(), "Discarded 12 stray bytes received since the last reply"),
      2);
}

// The stray frame lies in front of the end of the stream, so clearing it must not swallow the
// close behind it. The wait between the calls makes sure the close has happened before the second
// one starts.
TEST_F(RpcConnectionTest, CloseBehindAStrayReplyIsStillHonoured) {
  m_peer.Enqueue(
      AnswerTwice(BodyBuilder().Int32(701).Int32(7)).Close(std::chrono::milliseconds(0)));
  MessageReader first;
  ASSERT_EQ(Call(first, 701, 7), 0);
  EXPECT_EQ(SecondField(first), 7);
  ASSERT_TRUE(m_peer.WaitForNoConnections());
  MessageReader second;
  EXPECT_EQ(Call(second), RpcClosed);
}

TEST_F(RpcConnectionTest, SendFailureIsLoggedWithItsCheckpoint) {
  m_peer.SetResponder([](const Bytes&) { return PeerReply::Whole(BodyBuilder().Int32(0)); });
  MessageReader first;
  ASSERT_EQ(Call(first), 0);
  // A reset, unlike an orderly close, makes the next send itself fail. That is why the result is
  // RpcFailed here and RpcClosed after a normal close.
  m_peer.CloseConnections(/*reset=*/true);
  MessageReader second;
  EXPECT_EQ(Call(second), RpcFailed);
  EXPECT_EQ(m_connection.LastFailedOperation(), SocketOperation::Send);
  EXPECT_NE(m_connection.LastSocketError(), 0);
  EXPECT_TRUE(
      m_log.Contains("ckp1: Send Failed, rc = " + std::to_string(m_connection.LastSocketError())));
  const auto trace = From(m_log.Messages(), "ckp1");
  // Two lines from the failure on: SendReqDone is logged even when the send failed, and no receive
  // is tried after it.
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_THAT(trace[1], MatchesRegex("SendReqDone, [0-9]+msec"));
}

TEST_F(RpcConnectionTest, ReportSocketFailureRecordsAndLogs) {
  // The error number is taken from errno, so a caller must report before another call can change
  // it. The fixed result RpcFailed lets the caller return it straight on.
  errno = ECONNRESET;
  EXPECT_EQ(m_connection.ReportSocketFailure(SocketOperation::Recv, "ckp5"), RpcFailed);
  EXPECT_EQ(m_connection.LastFailedOperation(), SocketOperation::Recv);
  EXPECT_EQ(m_connection.LastSocketError(), ECONNRESET);
  EXPECT_TRUE(m_log.Contains("ckp5: Recv Failed, rc = " + std::to_string(ECONNRESET)));
}

// Close gives up the socket but not the window. A second Close must not lower the use count again,
// or it would take away a use that belongs to another connection.
TEST_F(RpcConnectionTest, CloseEndsSocketUseAndKeepsWindow) {
  const int uses = platform::SocketUseCount();
  const platform::WindowHandle window = m_connection.Window();
  m_connection.Close();
  EXPECT_FALSE(m_connection.IsOpen());
  EXPECT_EQ(m_connection.LocalPort(), 0);
  EXPECT_EQ(platform::SocketUseCount(), uses - 1);
  EXPECT_TRUE(platform::Facility().IsWindow(window));
  EXPECT_TRUE(m_peer.WaitForNoConnections());
  m_connection.Close();
  EXPECT_EQ(platform::SocketUseCount(), uses - 1);
  // Reopening uses the same window.
  ASSERT_TRUE(m_connection.Open(m_peer.Port()));
  EXPECT_EQ(m_connection.Window(), window);
}

class RpcConnectionOpenTest : public ::testing::Test {
 protected:
  LogCapture m_log;
};

// The check for an open connection comes before the first trace line, so not even "Start Request"
// is written.
TEST_F(RpcConnectionOpenTest, NeverOpenedCallIsNotConnectedAndLogsNothing) {
  RpcConnection connection;
  MessageWriter request;
  request.PutInt32(701);
  MessageReader reply;
  EXPECT_EQ(connection.Transact(request, reply), RpcNotConnected);
  EXPECT_TRUE(m_log.Messages().empty());
}

// Each Open logs two lines, one for the window class and one for the window. The first
// registration may fail if an earlier test in this process has made the class, so both texts are
// allowed; the second one must fail, and Open goes on regardless.
TEST_F(RpcConnectionOpenTest, OpenLogsWindowLinesAndSecondClassRegistrationFails) {
  ScriptedPeer peer;
  RpcConnection first;
  RpcConnection second;
  const int uses = platform::SocketUseCount();
  ASSERT_TRUE(first.Open(peer.Port()));
  ASSERT_TRUE(second.Open(peer.Port()));
  EXPECT_NE(first.LocalPort(), second.LocalPort());
  EXPECT_EQ(platform::SocketUseCount(), uses + 2);
  const auto messages = m_log.Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_THAT(messages[0], MatchesRegex("RegisterClass (success|fails)"));
  EXPECT_EQ(messages[1], "the KtRpcClnt HWND=" + std::to_string(first.Window()));
  EXPECT_EQ(messages[2], "RegisterClass fails");
  EXPECT_EQ(messages[3], "the KtRpcClnt HWND=" + std::to_string(second.Window()));
}

// The port belonged to a peer that is already gone, so nobody listens there. The window is made
// before the connect and stays after the failure, while the socket use is given back.
TEST_F(RpcConnectionOpenTest, RefusedConnectFailsAndEndsSocketUse) {
  int port;
  {
    ScriptedPeer gone;
    port = gone.Port();
  }
  RpcConnection connection;
  const int uses = platform::SocketUseCount();
  EXPECT_FALSE(connection.Open(static_cast<std::uint16_t>(port)));
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_NE(connection.Window(), 0u);
  EXPECT_EQ(platform::SocketUseCount(), uses);
  EXPECT_EQ(connection.LastFailedOperation(), SocketOperation::Connect);
  EXPECT_TRUE(m_log.Contains("ckp15: Connect Failed, rc = " + std::to_string(ECONNREFUSED)));
}

// The destructor goes further than Close: it also destroys the window, so no later message can
// reach an object that no longer exists.
TEST_F(RpcConnectionOpenTest, DestroyingTheObjectClosesTheConnection) {
  ScriptedPeer peer;
  const int uses = platform::SocketUseCount();
  platform::WindowHandle window;
  {
    RpcConnection connection;
    ASSERT_TRUE(connection.Open(peer.Port()));
    window = connection.Window();
  }
  EXPECT_EQ(platform::SocketUseCount(), uses);
  EXPECT_FALSE(platform::Facility().IsWindow(window));
  EXPECT_TRUE(peer.WaitForNoConnections());
}

// The names appear in the failure lines of the log, such as "Send Failed". They are looked up by
// the value of the enumerator, so the table and the enumeration must keep the same order.
TEST(SocketOperationNames, IndexTheNameTable) {
  EXPECT_STREQ(SocketOperationName(SocketOperation::None), "None");
  EXPECT_STREQ(SocketOperationName(SocketOperation::WSAStartup), "WSAStartup");
  EXPECT_STREQ(SocketOperationName(SocketOperation::Recv), "Recv");
  EXPECT_STREQ(SocketOperationName(SocketOperation::WSAAsyncSelect), "WSAAsyncSelect");
  EXPECT_STREQ(SocketOperationName(SocketOperation::Recvfrom), "Recvfrom");
}

}  // namespace
