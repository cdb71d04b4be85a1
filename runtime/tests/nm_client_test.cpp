// The network-manager procedures against a scripted ktnmd. The shared client lives for the whole
// test program, so one scripted daemon serves every test; each test scripts its own replies.

#include "runtime/nm_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/nm_protocol.h"
#include "runtime/diag_log.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/scripted_peer.h"
#include "testing/temp_directory.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Borrowed pointer to the environment's daemon, set just while the environment is up. The fixture
// asserts that it is not null before using it.
ScriptedPeer* g_daemon = nullptr;

// Starts the daemon once, before the first test. TEMP has to name the directory holding the
// locator file before any procedure is called, because the client finds the daemon through it and
// then keeps its connection.
class DaemonEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_dir = m_directory.Path();
    ::setenv("TEMP", m_dir.c_str(), 1);
    m_daemon = std::make_unique<ScriptedPeer>();
    // A failed assertion returns from here at once, so g_daemon stays null when the client would
    // have no file to find the daemon by.
    ASSERT_TRUE(m_daemon->WriteLocatorFile(m_dir + "/ktnmd.dat"));
    g_daemon = m_daemon.get();
  }
  void TearDown() override {
    // Cleared before the daemon is destroyed, so the global does not dangle.
    g_daemon = nullptr;
    m_daemon.reset();
  }

 private:
  kt_testing::TempDirectory m_directory;
  std::string m_dir;
  std::unique_ptr<ScriptedPeer> m_daemon;
};

// Registered during static initialization, ahead of RUN_ALL_TESTS. GoogleTest takes ownership of
// the environment and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DaemonEnvironment);

// Collects the codes in order. Without a handler of its own a test would end at the first reported
// error, since the default reaction exits the process.
class RecordingHandler : public NmErrorHandler {
 public:
  void OnNmError(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

class NmClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(g_daemon, nullptr);
    // The daemon outlives each test, so replies or a responder left over from an earlier one would
    // otherwise answer this test's requests.
    g_daemon->ClearScript();
    g_daemon->SetResponder(nullptr);
    // The daemon's request record is not reset between tests. Its present length marks where this
    // test's requests begin.
    m_requestsBefore = g_daemon->Requests().size();
    NmSetErrorHandler(&m_handler);
  }
  // The handler is a member of the fixture, so the client must let go of it before the fixture is
  // destroyed.
  void TearDown() override { NmSetErrorHandler(nullptr); }

  // Gives the requests that arrived since SetUp. With 7 recorded before and 9 now, the last 2 are
  // returned.
  std::vector<Bytes> NewRequests() const {
    auto all = g_daemon->Requests();
    return std::vector<Bytes>(all.begin() + static_cast<std::ptrdiff_t>(m_requestsBefore),
                              all.end());
  }
  // Searching backwards from position 0 can match only at the start, so this counts messages
  // beginning with the text. Each comparison adds 0 or 1.
  int FailLines() const {
    int count = 0;
    for (const auto& m : m_log.Messages()) count += m.rfind("Fail to do RPC", 0) == 0;
    return count;
  }

  LogCapture m_log;
  RecordingHandler m_handler;
  std::size_t m_requestsBefore = 0;
};

// Buffers are checked with two guard bytes beyond their capacity.
constexpr char kGuard = '#';
// Takes capacity + 2 bytes whatever they hold, so NULs inside the buffer and the guards behind it
// are part of the comparison. The array must really be that long.
std::string Buffer(const char* bytes, int capacity) {
  return std::string(bytes, capacity + 2);
}
// Builds the expected picture of a buffer that was filled with guards and then written from the
// front. Filled("alarms", 20) is 6 letters and 16 guards, 22 bytes in all.
std::string Filled(std::string text, int capacity) {
  text.resize(capacity + 2, kGuard);
  return text;
}

// Like the other Run functions, makes one call with fixed arguments and turns its result and
// outputs into a string, so that a single table can hold cases for procedures with different
// signatures. Here 60 is the default and shows up when no value was obtained.
std::string RunGetInt() {
  return std::to_string(NmGetIntSetting("SNMP", "PollInterval", 60));
}
// The procedure is told 20 of the 22 bytes. A short value gets one NUL and the bytes after it stay
// guards: "alarms" leaves a NUL at index 6. A 25-byte value fills all 20 bytes with no terminator,
// so callers cannot rely on finding one.
std::string RunGetString() {
  char buffer[22];
  std::memset(buffer, kGuard, sizeof buffer);
  const int returned = NmGetStringSetting("KTAlarms", "LogName", "default", buffer, 20);
  return std::to_string(returned) + ":" + Buffer(buffer, 20);
}
// Unlike the string setting, a path is terminated even when cut: 60 bytes become 51 and a NUL for
// capacity 52. A failed call on an open connection leaves an empty string, with just the first
// byte written.
std::string RunQueryPath() {
  char out[54];
  std::memset(out, kGuard, sizeof out);
  NmQueryPath(4, "FradSNMP.htm", out, 52);
  return Buffer(out, 52);
}
std::string RunSetInt() {
  return NmSetIntSetting("SNMP", "PollInterval", 90) ? "true" : "false";
}
std::string RunSetString() {
  return NmSetStringSetting("SNMP", "FradCommunity", "public") ? "true" : "false";
}
// Follows the same rule as the path query: with capacity 32, a 60-byte directory is cut to 31
// bytes and a NUL.
std::string RunInstallDir() {
  char out[34];
  std::memset(out, kGuard, sizeof out);
  NmGetInstallDir(out, 32);
  return Buffer(out, 32);
}
// The cursor starts at -7, a value none of the scripted replies contains, so "next=-7" proves that
// it was not written. When a unit is found the name is read up to its first NUL, which relies on
// ListUnits terminating it.
std::string RunListUnits() {
  std::int32_t next = -7;
  char name[kUnitNameCapacity + 2];
  std::memset(name, kGuard, sizeof name);
  if (!ListUnits(3, &next, name)) return "none next=" + std::to_string(next);
  return std::string(name) + " next=" + std::to_string(next);
}

// Pairs a call with the complete request body it has to produce. The name becomes part of the test
// name, so it may contain only letters, digits and underscores.
struct RequestCase {
  const char* name;
  std::function<std::string()> run;
  Bytes expected;
};

class NmRequestEncoding : public NmClientTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(NmRequestEncoding, SendsProcedureAndArguments) {
  // A bare result code without a value is enough to complete the call. What the procedure makes of
  // it does not matter here, so the result is dropped.
  g_daemon->Enqueue(PeerReply::Whole(BodyBuilder().Int32(0)));
  GetParam().run();
  // Matching a single element also rules out a repeated or additional request.
  EXPECT_THAT(NewRequests(), ElementsAre(GetParam().expected));
}

// A request is the procedure number followed by the arguments in call order. Buffer capacities
// stay on the client side: the 20, 52 and 32 passed by the Run functions appear in no expected
// body. The default values of the two get procedures, 60 and "default", are sent along.
INSTANTIATE_TEST_SUITE_P(
    Procedures, NmRequestEncoding,
    ::testing::Values(
        RequestCase{
            "GetIntSetting", RunGetInt,
            BodyBuilder().Int32(kNmGetIntSetting).String("SNMP").String("PollInterval").Int32(60)},
        RequestCase{"GetStringSetting", RunGetString,
                    BodyBuilder()
                        .Int32(kNmGetStringSetting)
                        .String("KTAlarms")
                        .String("LogName")
                        .String("default")},
        RequestCase{"QueryPath", RunQueryPath,
                    BodyBuilder().Int32(kNmQueryPath).Int32(4).String("FradSNMP.htm")},
        RequestCase{
            "SetIntSetting", RunSetInt,
            BodyBuilder().Int32(kNmSetIntSetting).String("SNMP").String("PollInterval").Int32(90)},
        RequestCase{"SetStringSetting", RunSetString,
                    BodyBuilder()
                        .Int32(kNmSetStringSetting)
                        .String("SNMP")
                        .String("FradCommunity")
                        .String("public")},
        RequestCase{"GetInstallDir", RunInstallDir, BodyBuilder().Int32(kNmGetInstallDir)},
        RequestCase{"ListUnits", RunListUnits, BodyBuilder().Int32(kNmListUnits).Int32(3)}),
    [](const auto& info) { return std::string(info.param.name); });

// One reply and what the procedure makes of it.
struct OutcomeCase {
  const char* name;
  std::function<std::string()> run;
  PeerReply reply;
  std::string expected;
  // Codes the error handler must receive. When empty, no "Fail to do RPC" line may be logged
  // either.
  std::vector<int> notified;
};

class NmOutcome : public NmClientTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(NmOutcome, GivesItsResult) {
  const OutcomeCase& c = GetParam();
  g_daemon->Enqueue(c.reply);
  // The comparison covers the return value together with the output buffers, as the Run function
  // rendered them.
  EXPECT_EQ(c.run(), c.expected);
  EXPECT_EQ(m_handler.codes, c.notified);
  EXPECT_EQ(FailLines(), c.notified.empty() ? 0 : 1);
  // The client is shared with the tests that follow, so even a failed call has to leave its
  // connection open.
  EXPECT_TRUE(NmSharedClient()->Connection().IsOpen());
}

PeerReply Reply(const Bytes& body) {
  return PeerReply::Whole(body);
}
// A transport failure that leaves the stream usable for the tests that follow.
PeerReply Closed() {
  // A zero length announces an empty body, so not even a result code can be read, while the next
  // reply still starts at a message boundary.
  return PeerReply().Send(LengthPrefix(0));
}
const std::vector<int> kNone;
// The handler is given 2 for a positive and for a negative result code alike. The result code
// itself appears in the log line.
const std::vector<int> kRefused{2};

// Longer than the 20-byte string buffer. The 60-byte text below exceeds both the 52-byte and the
// 32-byte buffer.
const std::string kLong25 = "abcdefghijklmnopqrstuvwxy";
const std::string kLong60(60, 'p');
// The default "default" copied as a bounded copy: 7 bytes, then NULs up to capacity 20.
const std::string kDefaultCopied =
    "1:" + Filled(std::string("default") + std::string(13, '\0'), 20);

// A complete "unit found" reply: result code, found flag, next cursor, name, then further fields
// that ListUnits does not hand back to its caller. The body order is fixed, so the name cannot be
// reached without reading the cursor first.
Bytes UnitReply(const std::string& name, std::int32_t next) {
  return BodyBuilder()
      .Int32(0)
      .Bool(true)
      .Int32(next)
      .String(name)
      .String("10.0.0.1")
      .String("FRAD")
      .String("LINE1")
      .Int32(3)
      .Int32(1)
      .Int32(2)
      .Int32(3)
      .Int32(4)
      .Int32(5)
      .Int32(255);
}

// The sign of the result code decides. Zero and positive codes let the value be read, so 5 with 42
// gives 42, but a positive code is still reported. A negative code is reported and its value
// ignored, so -1 with 42 gives the default 60. An empty or too short reply gives the same fallback
// without a report. ListUnits writes its outputs together: a reply that ends after cursor 4 leaves
// the cursor at -7. Names are cut to 8 characters.
INSTANTIATE_TEST_SUITE_P(
    Procedures, NmOutcome,
    ::testing::Values(
        OutcomeCase{"GetIntValue", RunGetInt, Reply(BodyBuilder().Int32(0).Int32(42)), "42", kNone},
        OutcomeCase{"GetIntPositiveCodeKeepsValue", RunGetInt,
                    Reply(BodyBuilder().Int32(5).Int32(42)), "42", kRefused},
        OutcomeCase{"GetIntNegativeCodeGivesDefault", RunGetInt,
                    Reply(BodyBuilder().Int32(-1).Int32(42)), "60", kRefused},
        OutcomeCase{"GetIntClosedGivesDefault", RunGetInt, Closed(), "60", kNone},
        OutcomeCase{"GetIntNoValueGivesDefault", RunGetInt, Reply(BodyBuilder().Int32(0)), "60",
                    kNone},

        OutcomeCase{"GetStringValue", RunGetString, Reply(BodyBuilder().Int32(0).String("alarms")),
                    "1:" + Filled("alarms", 20).replace(6, 1, 1, '\0'), kNone},
        OutcomeCase{"GetString25BytesFillsWithoutTerminator", RunGetString,
                    Reply(BodyBuilder().Int32(0).String(kLong25)),
                    "1:" + Filled(kLong25.substr(0, 20), 20), kNone},
        OutcomeCase{"GetStringNegativeCodeCopiesDefault", RunGetString,
                    Reply(BodyBuilder().Int32(-1).String("alarms")), kDefaultCopied, kRefused},
        OutcomeCase{"GetStringClosedCopiesDefault", RunGetString, Closed(), kDefaultCopied, kNone},
        OutcomeCase{"GetStringNoValueCopiesDefault", RunGetString, Reply(BodyBuilder().Int32(0)),
                    kDefaultCopied, kNone},

        OutcomeCase{"QueryPathValue", RunQueryPath,
                    Reply(BodyBuilder().Int32(0).String("/opt/help/FradSNMP.htm")),
                    Filled(std::string("/opt/help/FradSNMP.htm") + '\0', 52), kNone},
        OutcomeCase{"QueryPathLongValueIsCutAndTerminated", RunQueryPath,
                    Reply(BodyBuilder().Int32(0).String(kLong60)),
                    Filled(kLong60.substr(0, 51) + '\0', 52), kNone},
        OutcomeCase{"QueryPathClosedGivesEmpty", RunQueryPath, Closed(),
                    Filled(std::string(1, '\0'), 52), kNone},
        OutcomeCase{"QueryPathNegativeCodeGivesEmpty", RunQueryPath,
                    Reply(BodyBuilder().Int32(-1).String("/x")), Filled(std::string(1, '\0'), 52),
                    kRefused},
        OutcomeCase{"QueryPathNoValueGivesEmpty", RunQueryPath, Reply(BodyBuilder().Int32(0)),
                    Filled(std::string(1, '\0'), 52), kNone},

        OutcomeCase{"SetIntTrue", RunSetInt, Reply(BodyBuilder().Int32(0).Bool(true)), "true",
                    kNone},
        OutcomeCase{"SetIntFalse", RunSetInt, Reply(BodyBuilder().Int32(0).Bool(false)), "false",
                    kNone},
        OutcomeCase{"SetIntClosed", RunSetInt, Closed(), "false", kNone},
        OutcomeCase{"SetIntNoValue", RunSetInt, Reply(BodyBuilder().Int32(0)), "false", kNone},
        OutcomeCase{"SetStringTrue", RunSetString, Reply(BodyBuilder().Int32(0).Bool(true)), "true",
                    kNone},
        OutcomeCase{"SetStringPositiveCodeReadsValue", RunSetString,
                    Reply(BodyBuilder().Int32(5).Bool(true)), "true", kRefused},
        OutcomeCase{"SetStringNegativeCode", RunSetString,
                    Reply(BodyBuilder().Int32(-1).Bool(true)), "false", kRefused},
        OutcomeCase{"SetStringClosed", RunSetString, Closed(), "false", kNone},
        OutcomeCase{"SetStringNoValue", RunSetString, Reply(BodyBuilder().Int32(0)), "false",
                    kNone},

        OutcomeCase{"InstallDirValue", RunInstallDir,
                    Reply(BodyBuilder().Int32(0).String("/home/op/tavrin/")),
                    Filled(std::string("/home/op/tavrin/") + '\0', 32), kNone},
        OutcomeCase{"InstallDirClosedGivesEmpty", RunInstallDir, Closed(),
                    Filled(std::string(1, '\0'), 32), kNone},
        OutcomeCase{"InstallDirLongValueIsCut", RunInstallDir,
                    Reply(BodyBuilder().Int32(0).String(kLong60)),
                    Filled(kLong60.substr(0, 31) + '\0', 32), kNone},

        OutcomeCase{"ListUnitsFound", RunListUnits, Reply(UnitReply("NODE1", 4)), "NODE1 next=4",
                    kNone},
        OutcomeCase{"ListUnitsLongNameCutTo8", RunListUnits, Reply(UnitReply("NODE12345678", 9)),
                    "NODE1234 next=9", kNone},
        OutcomeCase{"ListUnitsNoFurtherUnit", RunListUnits,
                    Reply(BodyBuilder().Int32(0).Bool(false)), "none next=-7", kNone},
        OutcomeCase{"ListUnitsEndsBeforeName", RunListUnits,
                    Reply(BodyBuilder().Int32(0).Bool(true).Int32(4)), "none next=-7", kNone},
        OutcomeCase{"ListUnitsClosed", RunListUnits, Closed(), "none next=-7", kNone},
        OutcomeCase{"ListUnitsNegativeCode", RunListUnits,
                    Reply(BodyBuilder().Int32(-1).Raw(UnitReply("NODE1", 4))), "none next=-7",
                    kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// The reported code reaches the log and LastResult, although the caller still gets the value 42.
TEST_F(NmClientTest, RefusedCallLogsItsCode) {
  g_daemon->Enqueue(Reply(BodyBuilder().Int32(5).Int32(42)));
  EXPECT_EQ(NmGetIntSetting("SNMP", "PollInterval", 60), 42);
  EXPECT_TRUE(m_log.Contains("Fail to do RPC, result code =5"));
  EXPECT_EQ(NmSharedClient()->LastResult(), 5);
}

// Each reply's cursor becomes the argument of the next request, starting from 0. The fourth reply
// has its found flag off and ends the walk, so four requests yield three names.
TEST_F(NmClientTest, ListAllUnitsFollowsCursorsUntilNoFurtherUnit) {
  g_daemon->Enqueue(Reply(UnitReply("NODE1", 11)));
  g_daemon->Enqueue(Reply(UnitReply("NODE2", 22)));
  g_daemon->Enqueue(Reply(UnitReply("PU3", 33)));
  g_daemon->Enqueue(Reply(BodyBuilder().Int32(0).Bool(false)));
  EXPECT_THAT(NmListAllUnits(), ElementsAre("NODE1", "NODE2", "PU3"));
  std::vector<std::int32_t> cursors;
  for (const Bytes& request : NewRequests()) {
    // A request is 4 bytes of procedure number and 4 bytes of cursor. Checking the size first
    // keeps the indexing below within bounds.
    ASSERT_EQ(request.size(), 8u);
    // The cursor is sent with its high byte first, so 0, 0, 0, 11 reads as 11.
    cursors.push_back((request[4] << 24) | (request[5] << 16) | (request[6] << 8) | request[7]);
  }
  EXPECT_THAT(cursors, ElementsAre(0, 11, 22, 33));
}

// A failure in the middle of the walk ends it, and the names gathered so far are kept.
TEST_F(NmClientTest, ListAllUnitsEndsOnFailedCall) {
  g_daemon->Enqueue(Reply(UnitReply("NODE1", 1)));
  g_daemon->Enqueue(Closed());
  EXPECT_THAT(NmListAllUnits(), ElementsAre("NODE1"));
}

TEST_F(NmClientTest, ListAllUnitsStopsAfterTheLimit) {
  LogSetLevel(0);
  // Every request gets the same unit and the same cursor, so the walk would not end by itself. The
  // limit has to stop it, after exactly as many requests as names.
  g_daemon->SetResponder([](const Bytes&) { return Reply(UnitReply("LOOP", 1)); });
  const std::vector<std::string> units = NmListAllUnits();
  EXPECT_EQ(units.size(), kUnitListLimit);
  EXPECT_EQ(NewRequests().size(), kUnitListLimit);
  g_daemon->SetResponder(nullptr);
}

}  // namespace
