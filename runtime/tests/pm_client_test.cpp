#include "runtime/pm_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "platform/message_facility.h"
#include "platform/sockets.h"
#include "platform/window_front.h"
#include "protocol/pm_protocol.h"
#include "runtime/event_reception.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/scripted_peer.h"
#include "runtime/testing/udp_port_block.h"
#include "testing/wait_until.h"

namespace {

using namespace std::chrono_literals;

// Keeps the arguments of two callbacks in the order they arrive, so a test can compare both the
// values and the number of calls. The callbacks it does not override keep the behaviour of the
// default handler.
class RecordingHandler : public DefaultPmEventHandler {
 public:
  std::vector<int> errors;
  std::vector<std::string> units;
  void OnPmError(std::int32_t code) override { errors.push_back(code); }
  // A null pointer is stored as "(null)", which keeps it apart from an empty string and avoids
  // building a std::string from null.
  void OnShowUnit(const char* s) override { units.push_back(s ? s : "(null)"); }
};

// A reply body with a result code and no fields after it, as a daemon sends when it refuses a
// request.
Bytes Reply(std::int32_t code) {
  return BodyBuilder().Int32(code);
}

// Sends one event from a socket that lives only for this call. The body goes out bare, without the
// length prefix that frames on the connection carry, because a datagram keeps its own boundaries.
void SendDatagram(std::uint16_t port, const Bytes& bytes) {
  const int fd = platform::NewSocket(SOCK_DGRAM);
  const sockaddr_in to = platform::LoopbackAddress(port);
  ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  ::close(fd);
}

// Each test has its own TEMP (the locator directory), its own log and a fresh library state.
class PmClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before TEMP changes, so no client started under another test's directory is
    // still there when this test makes its first call.
    PmResetForTesting();
    ::setenv("TEMP", (m_log.Directory() + "/").c_str(), 1);
    // Boxes are recorded as "caption: text (style)" and answered with OK at once, so no test waits
    // for a user. The presenter captures this, which is why the previous one has to be put back
    // before the fixture is destroyed.
    m_previousPresenter =
        platform::SetMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
          m_boxes.push_back(request.caption + ": " + request.text + " (" +
                            std::to_string(request.style) + ")");
          return static_cast<int>(platform::kAnswerOk);
        });
    m_previousActivator = platform::SetWindowActivator(
        [this](std::uint32_t window) { m_activated.push_back(window); });
  }
  void TearDown() override {
    // The reset runs while m_handler and m_peer still exist: the library may hold a pointer to the
    // handler and an open connection to the peer.
    PmResetForTesting();
    platform::SetMessageBoxPresenter(m_previousPresenter);
    platform::SetWindowActivator(m_previousActivator);
  }

  // Tests call this themselves, since some of them need the start to fail for lack of the file.
  void WriteLocator() { ASSERT_TRUE(m_peer.WriteLocatorFile(m_log.Directory() + "/ktpmd.dat")); }
  std::string Path(const std::string& name) const { return m_log.Directory() + "/" + name; }

  // Members are destroyed in reverse order, so the peer ends before the log that is declared ahead
  // of it.
  LogCapture m_log;
  ScriptedPeer m_peer;
  RecordingHandler m_handler;
  std::vector<std::string> m_boxes;
  std::vector<std::uint32_t> m_activated;
  platform::MessageBoxPresenter m_previousPresenter;
  platform::WindowActivator m_previousActivator;
};

// A failed start must leave nothing behind: no shared client, no extra socket use and no receiver.
// The next call then tries again from the beginning, so a daemon that appears later is found
// without a restart of the program.
TEST_F(PmClientTest, WithoutALocatorFileTheStartFailsAndALaterCallFindsTheDaemon) {
  const int useCount = platform::SocketUseCount();
  EXPECT_FALSE(PmStartProgram(37, nullptr, -1, -1, "x"));
  EXPECT_EQ(PmSharedClient(), nullptr);
  EXPECT_TRUE(m_log.Contains("Failed to initialize communication with ktpmd"));
  EXPECT_TRUE(m_handler.errors.empty());
  EXPECT_EQ(platform::SocketUseCount(), useCount);
  EXPECT_FALSE(SetEventReception(false)) << "the discarded client's receiver is gone";

  WriteLocator();
  // The reply is a result code of 0 followed by the window, and PmFindWindow returns that second
  // field.
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(0x1234)));
  EXPECT_EQ(PmFindWindow(4, "x"), 0x1234);
  ASSERT_NE(PmSharedClient(), nullptr);
  EXPECT_NE(PmSharedClient()->EventPort(), 0);
  EXPECT_TRUE(
      m_log.Contains("Using Port " + std::to_string(PmSharedClient()->EventPort()) + " for Event"));
}

// Each of the two calls makes its own attempt to start the client and reports its own failure,
// hence two entries of 1. The callers still get the defaults, 0 and false.
TEST_F(PmClientTest, AFailedStartUpReachesARegisteredHandlerWithCodeOne) {
  SetRegisteredHandler(&m_handler);
  EXPECT_EQ(PmGetEventId("wm_CloseNow"), 0);
  EXPECT_FALSE(PmProcedure13(1));
  EXPECT_EQ(m_handler.errors, (std::vector<int>{1, 1}));
}

// The file exists here but holds no digits, so it is the parsing that fails and not the opening.
TEST_F(PmClientTest, ALocatorFileWithoutANumberNamesNoDaemon) {
  std::ofstream(Path("ktpmd.dat")) << "none\n";
  EXPECT_FALSE(PmEnsureClient());
}

TEST_F(PmClientTest, AReceiverWithNoFreePortDiscardsTheClientWithItsConnection) {
  // A range of its own, taken whole, so that receivers of other tests keep their ports.
  UdpPortBlock taken(3);
  ASSERT_FALSE(taken.Empty());
  WriteLocator();
  SetRegisteredHandler(&m_handler);
  const int useCount = platform::SocketUseCount();
  PmSetEventPortRangeForTesting(taken.First(), taken.Last());

  EXPECT_FALSE(PmEnsureClient());
  EXPECT_EQ(PmSharedClient(), nullptr);
  EXPECT_EQ(m_handler.errors, std::vector<int>{1});
  const std::vector<std::string> messages = m_log.Messages();
  const auto bind = std::find(messages.begin(), messages.end(),
                              "ckp9: Bind Failed, rc = " + std::to_string(EADDRINUSE));
  ASSERT_NE(bind, messages.end());
  EXPECT_NE(std::find(bind, messages.end(), "Failed to initialize communication with ktpmd"),
            messages.end());
  EXPECT_EQ(platform::SocketUseCount(), useCount);
  EXPECT_FALSE(SetEventReception(false));
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return m_peer.ConnectionsAccepted() > 0; }));
  EXPECT_EQ(m_peer.ConnectionsAccepted(), 1);
  EXPECT_TRUE(m_peer.WaitForNoConnections()) << "the discarded client's connection is closed";
}

// Registration takes twelve requests: one for each of the eleven event names, then the
// registration itself with the event port. The order matters because the daemon's answers are
// stored by position.
TEST_F(PmClientTest, RegisterAsksForElevenIdsInTableOrderThenRegisters) {
  WriteLocator();
  const char* names[] = {"wm_CloseNow",        "wm_PMActivate",       "wm_ChildStarted",
                         "wm_ChildEnded",      "wm_ShowUnit",         "wm_Launch32",
                         "wm_NMOVMapStatus",   "wm_CfgDBChange",      "wm_ScheduleChange",
                         "wm_AgentConsStatus", "wm_NoAgentConsStatus"};
  // Ids run from 50 to 60 in the order of the names: wm_CloseNow gets 50, wm_ShowUnit, at index 4,
  // gets 54, and wm_NoAgentConsStatus, at index 10, gets 60.
  for (int i = 0; i < 11; ++i)
    m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(50 + i)));
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Bool(true)));

  ASSERT_TRUE(PmRegister(26, nullptr, -1, -1, true, &m_handler));
  EXPECT_EQ(RegisteredHandler(), &m_handler);
  const std::vector<Bytes> requests = m_peer.Requests();
  ASSERT_EQ(requests.size(), 12u);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(requests[i], BodyBuilder().Int32(kPmGetEventId).String(names[i]).Body()) << names[i];
  }
  const std::uint16_t port = PmSharedClient()->EventPort();
  // The null name goes out as an empty string, and the true flag passed to PmRegister becomes the
  // platform text "Windows".
  EXPECT_EQ(requests[11], BodyBuilder()
                              .Int32(kPmRegister)
                              .Int32(port)
                              .String("Windows")
                              .Int32(26)
                              .String("")
                              .Int32(-1)
                              .Int32(-1)
                              .Body());
  EventDispatcher* dispatcher = PmSharedDispatcher();
  EXPECT_EQ(dispatcher->EventId(kEventCloseNow), 50);
  EXPECT_EQ(dispatcher->EventId(kEventScheduleChange), 58);
  // This event is not among the eleven names, so it has no id at all, which differs from an id of
  // 0 stored after a refused request.
  EXPECT_FALSE(dispatcher->EventId(kEventUpdateDest).has_value());
  EXPECT_EQ(dispatcher->EventId(kEventNoAgentConsStatus), 60);

  // An event with the id given for wm_ShowUnit reaches the handler through the client.
  SendDatagram(port, BodyBuilder().Int32(54).String("NODE1"));
  // The datagram is handled while this thread waits for messages, so the test has to enter a wait.
  // It ends when the handler has been called, or after 2 seconds.
  platform::Facility().NestedWait([&](bool) { return !m_handler.units.empty(); }, 2s);
  EXPECT_EQ(m_handler.units, std::vector<std::string>{"NODE1"});
}

TEST_F(PmClientTest, RegisterWithoutThePlatformFlagSendsAnEmptyPlatform) {
  WriteLocator();
  // Each answer is a bare success code, so the id requests find no id and the registration finds
  // no flag. A missing flag counts as false, although the result code is 0.
  m_peer.SetResponder([](const Bytes&) { return PeerReply::Whole(BodyBuilder().Int32(0)); });
  EXPECT_FALSE(PmRegister(4, "ed", 1, 2, false, &m_handler)) << "the reply holds no flag";
  const Bytes last = m_peer.Requests().back();
  EXPECT_EQ(last, BodyBuilder()
                      .Int32(kPmRegister)
                      .Int32(PmSharedClient()->EventPort())
                      .String("")
                      .Int32(4)
                      .String("ed")
                      .Int32(1)
                      .Int32(2)
                      .Body());
}

// One refused id does not stop the registration: the remaining names are still asked for and the
// call succeeds. The handler is passed in only through PmRegister, yet it already hears of the
// refusal of the first id.
TEST_F(PmClientTest, AnIdRequestRefusedAtRegistrationStoresZeroAndReportsCodeTwo) {
  WriteLocator();
  m_peer.Enqueue(PeerReply::Whole(Reply(-7)));
  m_peer.SetResponder([](const Bytes& request) {
    // Integers are sent with the high byte first, so byte 3 is the low byte of the procedure
    // number at the start of the body. A size check guards the access.
    const bool registration = request.size() >= 4 && request[3] == 3;
    return PeerReply::Whole(registration ? BodyBuilder().Int32(0).Bool(true)
                                         : BodyBuilder().Int32(0).Int32(9));
  });
  EXPECT_TRUE(PmRegister(26, nullptr, -1, -1, true, &m_handler));
  EXPECT_EQ(PmSharedDispatcher()->EventId(kEventCloseNow), 0);
  EXPECT_EQ(PmSharedDispatcher()->EventId(kEventPmActivate), 9);
  EXPECT_EQ(m_handler.errors, std::vector<int>{2});
}

// The daemon's own code, 5, is kept in LastResult and logged, while the handler gets the library's
// code 2. A refusal of -7 is reported with the same 2, so the handler cannot tell the two apart.
TEST_F(PmClientTest, APositiveResultCodeIsLoggedReportedAndKeptButTheResultStaysDefault) {
  WriteLocator();
  SetRegisteredHandler(&m_handler);
  m_peer.Enqueue(PeerReply::Whole(Reply(5)));
  EXPECT_EQ(PmFindWindow(26, nullptr), 0);
  EXPECT_EQ(PmSharedClient()->LastResult(), 5);
  EXPECT_EQ(m_handler.errors, std::vector<int>{2});
  EXPECT_TRUE(m_log.Contains("Fail to do RPC, result code =5"));
}

// PmStartProgram first asks for an existing window. The answer 0x2A is not zero, so that window is
// activated and no start request follows, which the single recorded request proves.
TEST_F(PmClientTest, AWindowTheDaemonKnowsIsBroughtToTheFrontAndNothingIsStarted) {
  WriteLocator();
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(0x2A)));
  EXPECT_TRUE(PmStartProgram(26, nullptr, -1, -1, nullptr));
  EXPECT_EQ(m_activated, std::vector<std::uint32_t>{0x2A});
  ASSERT_EQ(m_peer.Requests().size(), 1u);
  EXPECT_EQ(m_peer.Requests()[0], BodyBuilder().Int32(kPmFindWindow).Int32(26).String("").Body());
}

struct StartCase {
  const char* label;
  // The flag in the daemon's reply: when true, the daemon has dealt with the start and the client
  // must not run the command line.
  bool handled;
  std::string commandLine;  // "$DIR" stands for the test's directory
  bool result;
  const char* logLine;  // expected in the log, or null
  const char* box;      // the one message box expected, or null
};

class PmStartProgramTest : public PmClientTest, public ::testing::WithParamInterface<StartCase> {};

// The first reply gives window 0, so PmStartProgram goes on to the start request. The second reply
// then decides between doing nothing, failing and running the command line here.
TEST_P(PmStartProgramTest, FollowsTheDaemonsAnswer) {
  const StartCase& c = GetParam();
  std::string commandLine = c.commandLine;
  // Parameters are built before any fixture exists, so the directory can only be filled in now.
  // One occurrence is replaced.
  if (auto at = commandLine.find("$DIR"); at != std::string::npos)
    commandLine.replace(at, 4, m_log.Directory());
  WriteLocator();
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(0)));
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Bool(c.handled).String(commandLine)));
  EXPECT_EQ(PmStartProgram(37, "help", -1, -1, "/doc/a b.htm"), c.result);
  if (c.logLine) {
    EXPECT_TRUE(m_log.Contains(c.logLine));
  }
  if (c.box) {
    std::string box = c.box;
    if (auto at = box.find("$DIR"); at != std::string::npos) box.replace(at, 4, m_log.Directory());
    EXPECT_EQ(m_boxes, std::vector<std::string>{box});
  } else {
    EXPECT_TRUE(m_boxes.empty());
  }
  ASSERT_EQ(m_peer.Requests().size(), 2u);
  EXPECT_EQ(m_peer.Requests()[1], BodyBuilder()
                                      .Int32(kPmStartProgram)
                                      .String("Windows")
                                      .Int32(37)
                                      .String("help")
                                      .Int32(-1)
                                      .Int32(-1)
                                      .String("/doc/a b.htm")
                                      .Body());
}

// "Handled" carries a program that does not exist, so an attempt to run it would show as a message
// box. In "NotFound", code 2 is ENOENT and the final (0) is the box style added by the recording
// presenter.
INSTANTIATE_TEST_SUITE_P(
    Table, PmStartProgramTest,
    ::testing::Values(
        StartCase{"Handled", true, "/no/such/program", true, nullptr, nullptr},
        StartCase{"EmptyCommandLine", false, "", false, "CmdLine == null string", nullptr},
        StartCase{"NotFound", false, "$DIR/no-such-program arg", false, nullptr,
                  "debug: Cannot start (returned code = 2) $DIR/no-such-program arg (0)"},
        StartCase{"Started", false, "true", true, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.label; });

TEST_F(PmClientTest, TheCommandLineRunsWithoutAShellAndQuotesGroupAWord) {
  WriteLocator();
  const std::string target = Path("started file");
  const std::string literal = Path("$HOME-not-expanded");
  m_peer.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(0)));
  m_peer.Enqueue(PeerReply::Whole(
      BodyBuilder().Int32(0).Bool(false).String("touch \"" + target + "\" " + literal)));
  ASSERT_TRUE(PmStartProgram(37, nullptr, -1, -1, nullptr));
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return std::filesystem::exists(target); }));
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return std::filesystem::exists(literal); }))
      << "the word reached touch as it stood";
}

// The limit applies to the start request only: the window search sends all 19 letters, while the
// start sends the first 15, ending at O. The zero window in the reply is what makes the second
// request follow.
TEST_F(PmClientTest, ANameLongerThanFifteenCharactersIsCutAndANullNameSentEmpty) {
  WriteLocator();
  m_peer.SetResponder(
      [](const Bytes&) { return PeerReply::Whole(BodyBuilder().Int32(0).Int32(0)); });
  PmStartProgram(4, "ABCDEFGHIJKLMNOPQRS", 1, 2, nullptr);
  PmProcedure15(4, nullptr, 1, 2);
  const std::vector<Bytes> requests = m_peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0],
            BodyBuilder().Int32(kPmFindWindow).Int32(4).String("ABCDEFGHIJKLMNOPQRS").Body());
  EXPECT_EQ(requests[1], BodyBuilder()
                             .Int32(kPmStartProgram)
                             .String("Windows")
                             .Int32(4)
                             .String("ABCDEFGHIJKLMNO")
                             .Int32(1)
                             .Int32(2)
                             .String("")
                             .Body());
  EXPECT_EQ(requests[2], BodyBuilder()
                             .Int32(kPmProcedure15)
                             .Int32(4)
                             .String("")
                             .Int32(1)
                             .Int32(2)
                             .String("Windows")
                             .Body());
}

// One requests entry for each call, in call order: procedure 2 sends its number alone, procedure 4
// adds the event port, and procedure 13 adds its argument and returns the flag of the reply.
TEST_F(PmClientTest, TheOfferedProceduresSendTheirFields) {
  WriteLocator();
  m_peer.SetResponder(
      [](const Bytes&) { return PeerReply::Whole(BodyBuilder().Int32(0).Bool(true)); });
  ASSERT_TRUE(PmEnsureClient());
  PmClient& client = *PmSharedClient();
  client.Procedure2();
  EXPECT_EQ(client.LastResult(), 0);
  client.Procedure4();
  EXPECT_TRUE(PmProcedure13(-3));
  const std::vector<Bytes> requests = m_peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], BodyBuilder().Int32(kPmProcedure2).Body());
  EXPECT_EQ(requests[1], BodyBuilder().Int32(kPmProcedure4).Int32(client.EventPort()).Body());
  EXPECT_EQ(requests[2], BodyBuilder().Int32(kPmProcedure13).Int32(-3).Body());
}

// The peer answers 9, yet LastResult stays 0 and no error is reported, because this call records
// whether the exchange worked and ignores the code inside the reply.
TEST_F(PmClientTest, ProcedureTwoKeepsOnlyTheConnectionsResult) {
  WriteLocator();
  SetRegisteredHandler(&m_handler);
  m_peer.Enqueue(PeerReply::Whole(Reply(9)));
  ASSERT_TRUE(PmEnsureClient());
  PmSharedClient()->Procedure2();
  EXPECT_EQ(PmSharedClient()->LastResult(), 0);
  EXPECT_TRUE(m_handler.errors.empty());
}

// This client is a local object, separate from the shared one. Without a receiver it has no event
// port and no receiver window, and Disconnect must cope with that.
TEST_F(PmClientTest, ConnectWithoutReceiverOpensTheConnectionOnly) {
  WriteLocator();
  PmClient client;
  ASSERT_TRUE(client.Connect(kNoEventReceiver));
  EXPECT_TRUE(client.Connection().IsOpen());
  EXPECT_EQ(client.EventPort(), 0);
  EXPECT_FALSE(client.Receiver().IsOpen());
  client.Disconnect();
  EXPECT_FALSE(client.Connection().IsOpen());
  EXPECT_TRUE(client.Receiver().Window() == 0);
}

TEST_F(PmClientTest, ADatagramSentDuringARequestIsDeliveredAfterIt) {
  WriteLocator();
  SetRegisteredHandler(&m_handler);
  ASSERT_TRUE(PmEnsureClient());
  // No registration takes place in this test, so the id is entered by hand. Without it the
  // dispatcher could not match the datagram to an event.
  PmSharedDispatcher()->SetEventId(kEventShowUnit, 77);
  const std::uint16_t port = PmSharedClient()->EventPort();
  // The daemon sends the event first and answers the request a while later.
  m_peer.SetResponder([port](const Bytes&) {
    SendDatagram(port, BodyBuilder().Int32(77).String("DURING"));
    PeerReply reply;
    // The delay of 150 ms leaves the datagram waiting at the receiver while the request is still
    // open, which is the situation under test.
    reply.Send(FrameOf(BodyBuilder().Int32(0).Int32(1)), 150ms);
    return reply;
  });
  EXPECT_EQ(PmFindWindow(1, nullptr), 1);
  EXPECT_TRUE(m_handler.units.empty()) << "no handler runs inside a request";
  platform::Facility().NestedWait([&](bool) { return !m_handler.units.empty(); }, 2s);
  EXPECT_EQ(m_handler.units, std::vector<std::string>{"DURING"});
}

TEST_F(PmClientTest, ATransportFailureReturnsTheDefaultWithoutAHandlerCall) {
  WriteLocator();
  SetRegisteredHandler(&m_handler);
  ASSERT_TRUE(PmEnsureClient());
  // Three bytes end inside the 4-byte length prefix, so no result code arrives. The failure then
  // shows as a negative LastResult and the default id 0, and the handler is left alone because the
  // daemon refused nothing.
  m_peer.Enqueue(PeerReply::CloseAfter(BodyBuilder().Int32(0).Int32(5), 3));
  EXPECT_EQ(PmGetEventId("wm_ShowUnit"), 0);
  EXPECT_LT(PmSharedClient()->LastResult(), 0);
  EXPECT_TRUE(m_handler.errors.empty());
}

}  // namespace
