// The runtime's RpcConnection over the Qt facility: the same code that the poll facility's tests
// run, driven by a QCoreApplication, a real loopback socket and a scripted daemon.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/message_facility.h"
#include "platform/qt/qt_message_facility.h"
#include "runtime/rpc_connection.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/nested_call_scenarios.h"
#include "runtime/testing/scripted_peer.h"
#include "runtime/testing/wait_task.h"

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

QCoreApplication& Application() {
  static int argc = 1;
  static char name[] = "qt_rpc_connection_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

// A call that never ends would hang the test program: past this, a message of ours destroys the
// window, and the call ends with RpcNotConnected.
constexpr int kCallPatienceMs = 5000;

class QtRpcConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    platform::InstallFacility(platform::MakeQtMessageFacility());
    m_connection = std::make_unique<RpcConnection>();
    ASSERT_TRUE(m_connection->Open(m_peer.Port()));
  }
  void TearDown() override {
    m_connection.reset();  // its window lives in the facility that is replaced next
    platform::InstallFacility(nullptr);
  }

  int Call(RpcConnection& connection, MessageReader& reply) {
    WaitTask guard;
    QTimer guardTimer;
    guardTimer.setSingleShot(true);
    QObject::connect(&guardTimer, &QTimer::timeout, [&] {
      guard.Post([&connection] { platform::Facility().DestroyWindow(connection.Window()); });
    });
    guardTimer.start(kCallPatienceMs);
    MessageWriter request;
    request.PutInt32(701);
    request.PutInt32(5);
    return connection.Transact(request, reply);
  }

  LogCapture m_log;
  ScriptedPeer m_peer;
  std::unique_ptr<RpcConnection> m_connection;
};

// Started from the program's main loop, the call keeps Qt's own events flowing: the reply comes
// only after a Qt timer has fired during the wait.
TEST_F(QtRpcConnectionTest, CallFromTheMainLoopWhileQtEventsFlow) {
  auto timerFired = std::make_shared<std::atomic<bool>>(false);
  QTimer::singleShot(20, [timerFired] { *timerFired = true; });
  m_peer.Enqueue(PeerReply().SendWhen([timerFired] { return timerFired->load(); },
                                      FrameOf(BodyBuilder().Int32(0).Int32(42))));
  int result = 1;
  MessageReader reply;
  QTimer::singleShot(0, [&] {
    result = Call(*m_connection, reply);
    QCoreApplication::exit(0);
  });
  QCoreApplication::exec();

  EXPECT_EQ(result, 0);
  EXPECT_TRUE(*timerFired);
  ASSERT_TRUE(m_peer.WaitForRequests(1));
  EXPECT_EQ(m_peer.RequestFrames()[0], (Bytes{0, 0, 0, 8, 0, 0, 0x02, 0xBD, 0, 0, 0, 5}));
  std::int32_t code = -1, value = 0;
  ASSERT_TRUE(reply.GetInt32(code) && reply.GetInt32(value));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(value, 42);
  EXPECT_THAT(m_log.Messages(),
              ElementsAre("RegisterClass success", MatchesRegex("the KtRpcClnt HWND=[0-9]+"),
                          "Start Request", MatchesRegex("SendReq, [0-9]+msec"),
                          MatchesRegex("SendReqDone, [0-9]+msec"),
                          MatchesRegex("ReceiveResp1, rc=4, [0-9]+msec"),
                          MatchesRegex("ReceiveResp2, rc=8, [0-9]+msec")));
}

struct QtReplyCase {
  const char* name;
  PeerReply reply;
  int expected;
};

class QtRpcReply : public QtRpcConnectionTest, public ::testing::WithParamInterface<QtReplyCase> {};

TEST_P(QtRpcReply, EndsWithItsResult) {
  m_peer.Enqueue(GetParam().reply);
  MessageReader reply;
  EXPECT_EQ(Call(*m_connection, reply), GetParam().expected);
}

const Bytes kBody = BodyBuilder().Int32(0).Int32(42);

INSTANTIATE_TEST_SUITE_P(
    Outcomes, QtRpcReply,
    ::testing::Values(QtReplyCase{"Pieces", PeerReply::Pieces(kBody, {2, 4, 9}), 0},
                      QtReplyCase{"CloseInsideBody", PeerReply::CloseAfter(kBody, 7), RpcClosed},
                      QtReplyCase{"LengthZero", PeerReply().Send(LengthPrefix(0)), RpcClosed},
                      QtReplyCase{"Oversize", PeerReply().Send(LengthPrefix(40000)), RpcFailed}),
    [](const auto& info) { return std::string(info.param.name); });

// A Qt handler that runs during a call makes a call on another connection; the inner call's wait
// also carries the outer call on, which then ends without a further message.
TEST_F(QtRpcConnectionTest, CallOnAnotherConnectionFromAQtHandlerDuringACall) {
  ScriptedPeer otherPeer;
  RpcConnection other;
  ASSERT_TRUE(other.Open(otherPeer.Port()));
  // The outer reply comes once the inner request is out; the inner reply once the outer reply has
  // been read.
  m_peer.Enqueue(PeerReply().SendWhen([&] { return !otherPeer.Requests().empty(); },
                                      FrameOf(BodyBuilder().Int32(0).Int32(1))));
  auto outerReplyRead = [&] {
    for (const std::string& message : m_log.Messages())
      if (message.rfind("ReceiveResp2", 0) == 0) return true;
    return false;
  };
  otherPeer.Enqueue(PeerReply().SendWhen(outerReplyRead, FrameOf(BodyBuilder().Int32(0).Int32(2))));
  int innerResult = 1;
  QTimer::singleShot(10, [&] {
    MessageReader innerReply;
    innerResult = Call(other, innerReply);
  });
  MessageReader outerReply;
  EXPECT_EQ(Call(*m_connection, outerReply), 0);
  EXPECT_EQ(innerResult, 0);
  EXPECT_TRUE(m_connection->IsOpen());
  EXPECT_EQ(outerReply.length, 8);
  m_peer.Stop();  // its script looks at the other peer, which goes first
}

TEST_F(QtRpcConnectionTest, AnInnerCallOnAnotherConnectionLeavesEventsHeldUntilTheOuterCallEnds) {
  ExpectEventHeldUntilTheOuterCallEnds();
}

TEST_F(QtRpcConnectionTest, ACallOnTheWaitingConnectionIsRefusedAndTheWaitingCallGetsItsReply) {
  ExpectCallOnTheWaitingConnectionRefused(m_log);
}

// The window goes in a Qt handler, not in one of our messages: the call still ends at once.
TEST_F(QtRpcConnectionTest, WindowDestroyedByAQtHandlerEndsTheCall) {
  m_peer.Enqueue(PeerReply::Silent());
  QTimer::singleShot(20, [&] { platform::Facility().DestroyWindow(m_connection->Window()); });
  const auto start = std::chrono::steady_clock::now();
  MessageReader reply;
  EXPECT_EQ(Call(*m_connection, reply), RpcNotConnected);
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(kCallPatienceMs / 2));
  EXPECT_FALSE(m_connection->IsOpen());
}

}  // namespace
