/*
 * Checks how CallAndCheck turns the reply to one remote call into a return value, a stored last
 * result, a log line and a notification. The peer's reply is queued before the call, so it is
 * ready when the request arrives. A table covers the code at the head of the reply; two single
 * tests cover the read position after success and a connection that was never opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/call_and_check.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/scripted_peer.h"

namespace {

// The callback receives just the code, so its calls are gathered here in order; tests that pass
// the callback clear the list first.
std::vector<int> g_notified;
void RecordNotification(int code) {
  g_notified.push_back(code);
}

struct CheckCase {
  const char* name;
  Bytes replyBody;
  int expected;
  const char* logLine;  // null: no "Fail to do RPC" line
};

class CallAndCheckTest : public ::testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override { g_notified.clear(); }
  LogCapture m_log;
  ScriptedPeer m_peer;
};

TEST_P(CallAndCheckTest, ResultCodeRule) {
  const CheckCase& c = GetParam();
  RpcConnection connection;
  ASSERT_TRUE(connection.Open(m_peer.Port()));
  m_peer.Enqueue(PeerReply::Whole(c.replyBody));
  MessageWriter request;
  request.PutInt32(701);
  MessageReader reply;
  // No case expects this value, so a call that left lastResult untouched would fail the check
  // below.
  int lastResult = 12345;
  EXPECT_EQ(CallAndCheck(connection, request, reply, lastResult, RecordNotification), c.expected);
  EXPECT_EQ(lastResult, c.expected);
  std::vector<std::string> failures;
  for (const auto& m : m_log.Messages())
    if (m.rfind("Fail to do RPC", 0) == 0) failures.push_back(m);
  if (c.logLine == nullptr) {
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(g_notified.empty());
  } else {
    EXPECT_THAT(failures, ::testing::ElementsAre(c.logLine));
    // The notification carries 2 for both failing codes, 3 and -1; the peer's own code shows in
    // the return value and the log.
    EXPECT_THAT(g_notified, ::testing::ElementsAre(2));
  }
}

// Two bytes cannot hold the four-byte code; such a reply counts as 0, with neither log line nor
// notification.
INSTANTIATE_TEST_SUITE_P(
    Replies, CallAndCheckTest,
    ::testing::Values(CheckCase{"CodeZeroOnly", BodyBuilder().Int32(0), 0, nullptr},
                      CheckCase{"PositiveCode", BodyBuilder().Int32(3), 3,
                                "Fail to do RPC, result code =3"},
                      CheckCase{"NegativeCode", BodyBuilder().Int32(-1).Int32(42), -1,
                                "Fail to do RPC, result code =-1"},
                      CheckCase{"TooShortForCode", Bytes{0, 0}, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallAndCheck, CursorStandsAtFirstResultAfterSuccess) {
  LogCapture log;
  ScriptedPeer peer;
  RpcConnection connection;
  ASSERT_TRUE(connection.Open(peer.Port()));
  peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(42)));
  MessageWriter request;
  request.PutInt32(701);
  MessageReader reply;
  int lastResult = -1;
  // Success leaves the reader just behind the code, so the next integer is 42 and not the leading
  // 0.
  ASSERT_EQ(CallAndCheck(connection, request, reply, lastResult, nullptr), 0);
  std::int32_t value = 0;
  ASSERT_TRUE(reply.GetInt32(value));
  EXPECT_EQ(value, 42);
}

TEST(CallAndCheck, TransportFailureIsNeitherLoggedNorNotified) {
  LogCapture log;
  g_notified.clear();
  RpcConnection never;
  MessageWriter request;
  request.PutInt32(701);
  MessageReader reply;
  int lastResult = 0;
  EXPECT_EQ(CallAndCheck(never, request, reply, lastResult, RecordNotification), RpcNotConnected);
  EXPECT_EQ(lastResult, RpcNotConnected);
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_TRUE(g_notified.empty());
}

}  // namespace
