/*
 * Checks the UDP receiver of events with real loopback sockets. A receiver binds a port, announces
 * waiting datagrams through the thread's message queue, and hands each one to its sink while the
 * queue is being run; WaitForDatagrams runs it. SetEventReception switches the announcements of
 * the open receiver off and on, and datagrams sent meanwhile wait in the socket. UdpPortBlock
 * holds a small port range occupied, and a test releases the ports a receiver may have before
 * opening it. The tests also cover failed opens, handlers that suspend or destroy the receiver,
 * and the filter on sender addresses.
 */
#include "runtime/event_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_facility.h"
#include "platform/sockets.h"
#include "runtime/event_reception.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/udp_port_block.h"

namespace {

using namespace std::chrono_literals;

// Each test searches a small port range of its own (UdpPortBlock), far from the ports that
// receivers of other tests take from 1024 upwards.
constexpr int kRangeWidth = 8;

// Copies each datagram, from the reader's current position to its end, so the tests can compare
// bytes after the reader is gone. The flag stays false once a reader has not started at its first
// byte.
struct RecordingSink : EventSink {
  std::vector<std::vector<unsigned char>> datagrams;
  bool readersStartedAtTheirData = true;
  void Deliver(MessageReader& reader) override {
    readersStartedAtTheirData = readersStartedAtTheirData && reader.cursor == reader.data;
    datagrams.emplace_back(reader.cursor, reader.cursor + reader.Remaining());
  }
};

// A UDP socket bound on a loopback address, used to take a port or to send datagrams.
class UdpSocket {
 public:
  // Port 0 lets the system choose a free port, which suits a sender. A failed bind is kept as a
  // result rather than reported, because tests use it to learn whether a port is taken.
  explicit UdpSocket(const char* address = "127.0.0.1", std::uint16_t port = 0)
      : m_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in a = Address(address, port);
    m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~UdpSocket() { ::close(m_fd); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  bool Bound() const { return m_bound; }
  // The assertion leaves just this function when it fails, so the calling test goes on; GoogleTest
  // allows it here because the function returns nothing.
  void SendTo(std::uint16_t port, const std::vector<unsigned char>& bytes) const {
    sockaddr_in to = Address("127.0.0.1", port);
    ASSERT_EQ(
        ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
        static_cast<ssize_t>(bytes.size()));
  }

 private:
  static sockaddr_in Address(const char* text, std::uint16_t port) {
    // Zeroed first, so the padding holds no stray bytes; the port must be in network byte order.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, text, &a.sin_addr);
    return a;
  }
  int m_fd;
  bool m_bound = false;
};

std::vector<unsigned char> Bytes(std::size_t size, unsigned char fill) {
  return std::vector<unsigned char>(size, fill);
}

// Runs the thread's messages until `count` datagrams have arrived or the time is up; returns how
// many the sink held after each dispatched message.
std::vector<std::size_t> WaitForDatagrams(const RecordingSink& sink, std::size_t count,
                                          std::chrono::milliseconds timeout = 2000ms) {
  std::vector<std::size_t> afterEachMessage;
  platform::Facility().NestedWait(
      [&](bool queueEmpty) {
        // Counting just after dispatched messages, not when the queue is empty, lets a test see
        // how many datagrams one message delivered: entry 0 belongs to the first message.
        if (!queueEmpty) afterEachMessage.push_back(sink.datagrams.size());
        // Ends the wait as soon as enough have come. A test for absence therefore asks for more
        // than it expects and lets the time run out.
        return sink.datagrams.size() >= count;
      },
      timeout);
  return afterEachMessage;
}

class EventReceiverTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without ports.
  void SetUp() override { ASSERT_FALSE(m_ports.Empty()) << "no free port range"; }

  UdpPortBlock m_ports{kRangeWidth};
  LogCapture m_log;
  // Belongs to the fixture, so it outlives the receivers that tests create as local variables and
  // that keep a pointer to it.
  RecordingSink m_sink;
};

TEST_F(EventReceiverTest, ChoosesTheFirstFreePortOfItsRange) {
  // Offset 0 stays taken, so the search must pass over the first port and settle on the next one.
  m_ports.ReleaseFrom(1);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  EXPECT_EQ(receiver.Port(), m_ports.First() + 1);
  EXPECT_TRUE(receiver.IsOpen());
  EXPECT_TRUE(receiver.IsNotifying());
  EXPECT_NE(receiver.Window(), 0u);
}

TEST_F(EventReceiverTest, FailsWithBindWhenEveryPortOfTheRangeIsTaken) {
  // Taken before the open, because other code in the process may hold uses of its own; the
  // comparison below shows that the failed open gave its use back.
  const int useCount = platform::SocketUseCount();
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  EXPECT_FALSE(receiver.Open(0));
  EXPECT_FALSE(receiver.IsOpen());
  EXPECT_EQ(receiver.Port(), 0);
  EXPECT_EQ(receiver.LastFailure(), SocketOperation::Bind);
  EXPECT_EQ(receiver.LastSocketError(), EADDRINUSE);
  EXPECT_TRUE(m_log.Contains("ckp9: Bind Failed, rc = " + std::to_string(EADDRINUSE)));
  EXPECT_EQ(platform::SocketUseCount(), useCount);
  // A receiver that failed to open is not the one that reception acts on, so there is nothing to
  // switch.
  EXPECT_FALSE(SetEventReception(false));
}

TEST_F(EventReceiverTest, ARequestedPortThatIsTakenFailsWithoutTryingAnother) {
  // The range holds free ports; none of them may be tried.
  m_ports.ReleaseFrom(1);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  EXPECT_FALSE(receiver.Open(m_ports.First()));
  EXPECT_EQ(receiver.Port(), 0);
  EXPECT_TRUE(m_log.Contains("ckp9: Bind Failed, rc = " + std::to_string(EADDRINUSE)));
}

TEST_F(EventReceiverTest, ARequestedPortThatIsFreeIsTaken) {
  const std::uint16_t port = m_ports.First() + 3;
  m_ports.Release(3);
  EventReceiver receiver;
  ASSERT_TRUE(receiver.Open(port));
  EXPECT_EQ(receiver.Port(), port);
  // A second bind on the port fails, which shows that the socket really holds it.
  EXPECT_FALSE(UdpSocket("127.0.0.1", port).Bound());
  EXPECT_FALSE(receiver.Open(port)) << "an open receiver is not opened again";
}

TEST_F(EventReceiverTest, LogsTheWindowAndTheClassRegistrationOfEveryOpen) {
  m_ports.ReleaseFrom(0);
  EventReceiver first(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(first.Open(0));
  EventReceiver second(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(second.Open(0));
  EXPECT_EQ(second.Port(), m_ports.First() + 1);
  // The class exists after the first open of the process, whichever test made it.
  // Each open logs the receive buffer it got as well (checked on its own below).
  std::vector<std::string> messages = m_log.Messages();
  // Removing the buffer lines leaves two messages for each open, class registration and window, so
  // the expected count is four.
  std::erase_if(messages, [](const std::string& message) {
    return message.starts_with("the KtEventRcvr receive buffer=");
  });
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_TRUE(messages[0] == "RegisterClass success" || messages[0] == "RegisterClass fails");
  // The class is registered once per process. The second open logs that the registration fails and
  // still succeeds, with a window of its own.
  const std::vector<std::string> expected = {
      messages[0], "the KtEventRcvr HWND=" + std::to_string(first.Window()), "RegisterClass fails",
      "the KtEventRcvr HWND=" + std::to_string(second.Window())};
  EXPECT_EQ(messages, expected);
}

TEST_F(EventReceiverTest, DestructionClosesTheSocketAndEndsItsSocketLibraryUse) {
  const int useCount = platform::SocketUseCount();
  const std::uint16_t port = m_ports.First();
  m_ports.Release(0);
  {
    // The inner scope ends the receiver before the checks that follow. While open it accounts for
    // one more use of the socket library, and reception can be switched.
    EventReceiver receiver;
    ASSERT_TRUE(receiver.Open(port));
    EXPECT_EQ(platform::SocketUseCount(), useCount + 1);
    EXPECT_TRUE(SetEventReception(false));
  }
  EXPECT_EQ(platform::SocketUseCount(), useCount);
  // Binding the same port again works only after the receiver's socket has been closed.
  EXPECT_TRUE(UdpSocket("127.0.0.1", port).Bound());
  EXPECT_FALSE(SetEventReception(true)) << "no receiver is left";
}

// Leaves the process no free descriptor, then opens a receiver; exits 0 when the open failed at
// the socket step and ended its socket-library use.
[[noreturn]] void OpenWithoutAFreeDescriptor(const UdpPortBlock& ports) {
  // A whole open and close first, so that the facility and the sanitizers' checks, which need
  // descriptors of their own, are set up before none is left.
  {
    EventReceiver warmUp(ports.First(), ports.Last());
    // Status 2 separates a failed preparation from status 1, the wrong outcome of the open itself.
    if (!warmUp.Open(0)) std::_Exit(2);
  }
  const int useCount = platform::SocketUseCount();
  EventReceiver receiver(ports.First(), ports.Last());
  // The lowest free descriptor becomes the limit: every descriptor below it is in use.
  const int lowestFree = ::dup(0);
  ::close(lowestFree);
  // A new descriptor must have a number below the limit. If 0 to 8 are in use, the limit becomes
  // 9, no number is left, and the socket call fails with EMFILE.
  const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
  ::setrlimit(RLIMIT_NOFILE, &limit);
  // The open stands first because the later conditions look at what it left behind: its failure,
  // its error and the restored use count.
  const bool failedAsExpected = !receiver.Open(0) && !receiver.IsOpen() &&
                                receiver.LastFailure() == SocketOperation::Socket &&
                                receiver.LastSocketError() == EMFILE &&
                                platform::SocketUseCount() == useCount;
  // Ends at once, without destructors or exit handlers, which might need a descriptor themselves.
  std::_Exit(failedAsExpected ? 0 : 1);
}

using EventReceiverDeathTest = EventReceiverTest;

TEST_F(EventReceiverDeathTest, ASocketThatCannotBeMadeFailsTheOpenWithSocket) {
  // Released here: the child's copies of the descriptors would not free the ports.
  m_ports.ReleaseFrom(0);
  EXPECT_EXIT(OpenWithoutAFreeDescriptor(m_ports), ::testing::ExitedWithCode(0), "");
}

// The return value tells whether something changed: false when there is no open receiver or when
// reception already is in the wanted state.
TEST_F(EventReceiverTest, ReceptionSwitchesOnlyWhenItChanges) {
  EXPECT_FALSE(SetEventReception(false)) << "no receiver yet";
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  EXPECT_FALSE(SetEventReception(false)) << "not open yet";
  ASSERT_TRUE(receiver.Open(0));
  EXPECT_TRUE(SetEventReception(false));
  EXPECT_FALSE(SetEventReception(false));
  EXPECT_FALSE(receiver.IsNotifying());
  EXPECT_TRUE(SetEventReception(true));
  EXPECT_FALSE(SetEventReception(true));
  EXPECT_TRUE(receiver.IsNotifying());
}

TEST_F(EventReceiverTest, ReadsTheWaitingDatagramsOfAReadinessMessageEachInItsOwnReader) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  receiver.SetSink(&m_sink);
  UdpSocket sender;
  sender.SendTo(receiver.Port(), Bytes(5, 0xA1));
  // 1024 bytes is the largest datagram the receiver takes; one byte more is dropped, as tested
  // further down.
  sender.SendTo(receiver.Port(), Bytes(1024, 0xB2));
  sender.SendTo(receiver.Port(), Bytes(1, 0xC3));
  const std::vector<std::size_t> counts = WaitForDatagrams(m_sink, 3);
  ASSERT_EQ(m_sink.datagrams.size(), 3u);
  EXPECT_EQ(m_sink.datagrams[0], Bytes(5, 0xA1));
  EXPECT_EQ(m_sink.datagrams[1], Bytes(1024, 0xB2));
  EXPECT_EQ(m_sink.datagrams[2], Bytes(1, 0xC3));
  EXPECT_TRUE(m_sink.readersStartedAtTheirData);
  // All three were waiting when the first readiness message came.
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts[0], 3u);
}

TEST_F(EventReceiverTest, AReadinessMessageReadsNoMoreThanItsShare) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  receiver.SetSink(&m_sink);
  UdpSocket sender;
  // Five more than one message may read, so at least a second message is needed. The limit lets
  // the thread's other messages have their turn during a burst.
  const std::size_t total = kDatagramsPerReadiness + 5;
  for (std::size_t i = 0; i < total; ++i) sender.SendTo(receiver.Port(), Bytes(4, i & 0xFF));
  const std::vector<std::size_t> counts = WaitForDatagrams(m_sink, total);
  ASSERT_EQ(m_sink.datagrams.size(), total);
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[0], static_cast<std::size_t>(kDatagramsPerReadiness));
  // The fill byte numbers the datagrams, starting over after 255, so a lost or swapped one shows
  // up here.
  for (std::size_t i = 0; i < total; ++i) EXPECT_EQ(m_sink.datagrams[i], Bytes(4, i & 0xFF));
}

// A handler that makes a request suspends reception while it waits; the datagrams behind the one
// it handles wait too, until reception is on again.
struct SuspendingSink : RecordingSink {
  void Deliver(MessageReader& reader) override {
    RecordingSink::Deliver(reader);
    // Only the first datagram suspends. Once the test has switched reception on again, the later
    // ones pass without a new suspension.
    if (datagrams.size() == 1) SetEventReception(false);
  }
};

TEST_F(EventReceiverTest, AHandlerThatSuspendsReceptionStopsTheReadingAtOnce) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  SuspendingSink sink;
  receiver.SetSink(&sink);
  UdpSocket sender;
  for (unsigned char i = 1; i <= 3; ++i) sender.SendTo(receiver.Port(), Bytes(4, i));
  // Asks for three although one is expected, so the wait lasts its full 300 ms and late deliveries
  // would be noticed.
  WaitForDatagrams(sink, 3, 300ms);
  ASSERT_EQ(sink.datagrams.size(), 1u);
  // A result of true confirms that reception was off, so the sink's call took effect.
  ASSERT_TRUE(SetEventReception(true));
  WaitForDatagrams(sink, 3);
  EXPECT_EQ(sink.datagrams,
            (std::vector<std::vector<unsigned char>>{Bytes(4, 1), Bytes(4, 2), Bytes(4, 3)}));
}

// A handler that ends the receiver's client (the receiver with it) while datagrams still wait.
struct DestroyingSink : RecordingSink {
  std::unique_ptr<EventReceiver> receiver;
  void Deliver(MessageReader& reader) override {
    // Recorded before the reset, while the reader is still certain to be valid.
    RecordingSink::Deliver(reader);
    // The receiver is still in the middle of its reading when it is destroyed here. After the
    // delivery returns, that code may no longer use the receiver or read the datagrams that wait.
    receiver.reset();
  }
};

TEST_F(EventReceiverTest, AHandlerMayDestroyTheReceiverWhileDatagramsWait) {
  m_ports.ReleaseFrom(0);
  DestroyingSink sink;
  sink.receiver = std::make_unique<EventReceiver>(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(sink.receiver->Open(0));
  sink.receiver->SetSink(&sink);
  UdpSocket sender;
  const std::uint16_t port = sink.receiver->Port();
  for (unsigned char i = 1; i <= 3; ++i) sender.SendTo(port, Bytes(4, i));
  WaitForDatagrams(sink, 3, 300ms);
  EXPECT_EQ(sink.datagrams.size(), 1u);
  EXPECT_EQ(sink.receiver, nullptr);
}

TEST_F(EventReceiverTest, AsksForABurstSizedReceiveBufferAndLogsWhatItGot) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  const std::string prefix = "the KtEventRcvr receive buffer=";
  // Stays -1 if no buffer line was logged, which cannot equal the expected size.
  int logged = -1;
  for (const std::string& message : m_log.Messages()) {
    if (message.starts_with(prefix)) logged = std::atoi(message.c_str() + prefix.size());
  }
  // What a user may have: the kernel's cap, doubled for the kernel's bookkeeping.
  int cap = 0;
  std::ifstream("/proc/sys/net/core/rmem_max") >> cap;
  ASSERT_GT(cap, 0);
  // Linux lowers a larger request to the cap and reports twice the result: with a cap of 212992
  // and a larger request, 425984 is logged.
  EXPECT_EQ(logged, 2 * std::min(cap, kEventReceiveBufferBytes));
}

TEST_F(EventReceiverTest, ADatagramLargerThanTheBufferIsDroppedAndTheNextOneRead) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  receiver.SetSink(&m_sink);
  UdpSocket sender;
  sender.SendTo(receiver.Port(), Bytes(1025, 0xC3));
  sender.SendTo(receiver.Port(), Bytes(8, 0xD4));
  // One delivery is enough to wait for: the oversized datagram was sent first, so it has been
  // dealt with by then.
  WaitForDatagrams(m_sink, 1);
  ASSERT_EQ(m_sink.datagrams.size(), 1u);
  EXPECT_EQ(m_sink.datagrams[0], Bytes(8, 0xD4));
  // The failure stays readable after the next datagram was read successfully, and it does not
  // close the receiver.
  EXPECT_EQ(receiver.LastFailure(), SocketOperation::Recvfrom);
  EXPECT_TRUE(m_log.Contains("ckp9: Recvfrom Failed, rc = " + std::to_string(EMSGSIZE)));
  EXPECT_TRUE(receiver.IsOpen());
}

TEST_F(EventReceiverTest, DatagramsWaitWhileReceptionIsSuspended) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  receiver.SetSink(&m_sink);
  UdpSocket sender;
  // A readiness message may already be queued when reception is switched off.
  sender.SendTo(receiver.Port(), Bytes(4, 1));
  ASSERT_TRUE(SetEventReception(false));
  // Sent while reception is off. Switching it on must announce both datagrams, although no new one
  // arrives at that moment to trigger it.
  sender.SendTo(receiver.Port(), Bytes(4, 2));
  WaitForDatagrams(m_sink, 1, 200ms);
  EXPECT_TRUE(m_sink.datagrams.empty());
  ASSERT_TRUE(SetEventReception(true));
  WaitForDatagrams(m_sink, 2);
  EXPECT_EQ(m_sink.datagrams, (std::vector<std::vector<unsigned char>>{Bytes(4, 1), Bytes(4, 2)}));
}

TEST_F(EventReceiverTest, DatagramsFromAnyLoopbackAddressAreTaken) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  receiver.SetSink(&m_sink);
  UdpSocket sender("127.0.0.2");
  ASSERT_TRUE(sender.Bound());
  sender.SendTo(receiver.Port(), Bytes(3, 7));
  WaitForDatagrams(m_sink, 1);
  EXPECT_EQ(m_sink.datagrams.size(), 1u);
}

TEST_F(EventReceiverTest, WithoutASinkDatagramsAreReadAndDropped) {
  m_ports.ReleaseFrom(0);
  EventReceiver receiver(m_ports.First(), m_ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  UdpSocket sender;
  sender.SendTo(receiver.Port(), Bytes(3, 7));
  // Returns after the first dispatched message, the one that reads the datagram while no sink is
  // set. The sink attached afterwards stays empty, so the datagram was consumed and not kept for
  // later.
  platform::Facility().NestedWait([](bool queueEmpty) { return !queueEmpty; }, 2000ms);
  receiver.SetSink(&m_sink);
  WaitForDatagrams(m_sink, 1, 100ms);
  EXPECT_TRUE(m_sink.datagrams.empty());
}

struct SenderCase {
  int family;
  const char* address;
  bool accepted;
};

class AcceptEventSenderTest : public ::testing::TestWithParam<SenderCase> {};

TEST_P(AcceptEventSenderTest, TakesLoopbackSendersOnly) {
  const SenderCase& c = GetParam();
  // Large enough and suitably aligned for both address families; the length passed on is that of
  // the family actually filled in.
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (c.family == AF_INET) {
    auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
    in4->sin_family = AF_INET;
    ASSERT_EQ(::inet_pton(AF_INET, c.address, &in4->sin_addr), 1);
    length = sizeof *in4;
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
    in6->sin6_family = AF_INET6;
    ASSERT_EQ(::inet_pton(AF_INET6, c.address, &in6->sin6_addr), 1);
    length = sizeof *in6;
  }
  EXPECT_EQ(AcceptEventSender(reinterpret_cast<sockaddr*>(&storage), length), c.accepted)
      << c.address;
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptEventSenderTest,
                         ::testing::Values(SenderCase{AF_INET, "127.0.0.1", true},
                                           SenderCase{AF_INET, "127.200.3.4", true},
                                           SenderCase{AF_INET, "128.0.0.1", false},
                                           SenderCase{AF_INET, "10.0.0.1", false},
                                           SenderCase{AF_INET, "0.0.0.0", false},
                                           SenderCase{AF_INET6, "::1", true},
                                           SenderCase{AF_INET6, "::ffff:127.0.0.1", true},
                                           SenderCase{AF_INET6, "::ffff:10.1.2.3", false},
                                           SenderCase{AF_INET6, "2001:db8::1", false}));

TEST(AcceptEventSender, RefusesAMissingOrShortAddress) {
  EXPECT_FALSE(AcceptEventSender(nullptr, 0));
  sockaddr_in in4{};
  in4.sin_family = AF_INET;
  in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The address itself would be accepted, but a length of 2 covers just the family field, so the
  // part that decides is not considered present.
  EXPECT_FALSE(AcceptEventSender(reinterpret_cast<sockaddr*>(&in4), 2));
}

}  // namespace
