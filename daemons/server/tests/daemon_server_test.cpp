#include "daemons/server/daemon_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "testing/raw_client.h"
#include "testing/thread_state.h"
#include "testing/wait_until.h"

namespace daemons {
namespace {

using Bytes = std::vector<unsigned char>;
using namespace std::chrono_literals;

constexpr std::int32_t kEcho = 1;    // int32 -> the same int32
constexpr std::int32_t kBig = 2;     // int32 n -> a string of n bytes
constexpr std::int32_t kHangUp = 3;  // closes the caller's connection from inside the handler

// A request body is the procedure number followed by its arguments, 8 bytes here. The length
// prefix is added later by FrameOf or by the client.
Bytes EchoRequest(std::int32_t value) {
  ReplyWriter writer;
  writer.PutInt32(kEcho);
  writer.PutInt32(value);
  return writer.Take();
}

// A request for a reply string of `size` bytes.
Bytes BigRequest(std::int32_t size) {
  ReplyWriter writer;
  writer.PutInt32(kBig);
  writer.PutInt32(size);
  return writer.Take();
}

// The frames of the given request bodies, back to back, for one write.
Bytes Burst(const std::vector<Bytes>& bodies) {
  Bytes burst;
  for (const Bytes& body : bodies) {
    const Bytes frame = FrameOf(body);
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  return burst;
}

// The full reply body to an echo, result code first, so a test can compare whole frames instead of
// decoding them.
Bytes EchoReply(std::int32_t value) {
  ReplyWriter writer;
  writer.PutInt32(kResultSuccess);
  writer.PutInt32(value);
  return writer.Take();
}

// A server on its own thread; the test thread plays the clients.
class DaemonServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dispatcher.Add(kEcho, [](ConnectionId, MessageReader& in, ReplyWriter& out) {
      std::int32_t value = 0;
      if (!in.GetInt32(value)) return kResultShortRequest;
      out.PutInt32(value);
      return kResultSuccess;
    });
    m_dispatcher.Add(kBig, [](ConnectionId, MessageReader& in, ReplyWriter& out) {
      std::int32_t size = 0;
      if (!in.GetInt32(size)) return kResultShortRequest;
      out.PutString(std::string(static_cast<std::size_t>(size), 'b'));
      return kResultSuccess;
    });
    m_dispatcher.Add(kHangUp, [this](ConnectionId connection, MessageReader&, ReplyWriter&) {
      m_server->CloseConnection(connection);
      return kResultSuccess;
    });
    // The server works with the fixture's own dispatcher, not a snapshot of it: tests replace
    // handlers in m_dispatcher after this line and rely on the server calling the new ones.
    m_server = std::make_unique<DaemonServer>(m_dispatcher);
    std::string error;
    // Port 0 lets the system pick a free port, so test runs do not collide. Port() must then
    // report the number actually bound, because the clients connect to it.
    ASSERT_TRUE(m_server->Listen(0, &error)) << error;
    ASSERT_NE(m_server->Port(), 0);
  }

  void StartServing() {
    m_thread = std::thread([this] {
      m_serverThreadId = kt_testing::CurrentThreadId();
      m_runResult = m_server->Run();
    });
    ASSERT_TRUE(kt_testing::WaitUntil([this] { return m_serverThreadId != 0; }));
  }

  // The server has answered ahead as far as it will and sleeps until the client reads: replies
  // wait at the client, and the server's thread sleeps in poll.
  bool WaitsForTheClientToRead(const kt_testing::RawClient& client) const {
    return kt_testing::WaitUntil([&] {
      int queued = 0;
      return ioctl(client.Fd(), FIONREAD, &queued) == 0 && queued > 0 &&
             kt_testing::SleepsInPoll(m_serverThreadId);
    });
  }

  void TearDown() override {
    // A test that has already stopped and joined the thread leaves it unjoinable, and nothing is
    // done twice. Otherwise the join is required, since destroying a joinable std::thread ends the
    // program.
    if (m_thread.joinable()) {
      m_server->Stop();
      m_thread.join();
    }
  }

  ProcedureDispatcher m_dispatcher;
  std::unique_ptr<DaemonServer> m_server;
  std::thread m_thread;
  std::atomic<pid_t> m_serverThreadId{0};
  // Stays -1 until Run returns, which tells a loop that never finished from one that returned 0.
  std::atomic<int> m_runResult{-1};
};

TEST_F(DaemonServerTest, ManyClientsEachGetTheirPipelinedRepliesInOrder) {
  StartServing();
  constexpr int kClients = 20;
  constexpr int kRequests = 50;
  std::vector<std::unique_ptr<kt_testing::RawClient>> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.push_back(std::make_unique<kt_testing::RawClient>());
    ASSERT_TRUE(clients.back()->Connect(m_server->Port()));
  }
  for (int c = 0; c < kClients; ++c) {
    std::vector<Bytes> requests;
    for (int r = 0; r < kRequests; ++r) requests.push_back(EchoRequest(c * 1000 + r));
    ASSERT_TRUE(clients[c]->SendBytes(Burst(requests)));
  }
  for (int c = 0; c < kClients; ++c) {
    for (int r = 0; r < kRequests; ++r) ASSERT_EQ(clients[c]->ReadFrame(), EchoReply(c * 1000 + r));
  }
}

TEST_F(DaemonServerTest, IdleCallbackRunsWhenNothingIsReadyAndNotBetweenReadyRequests) {
  // Runs on the server's thread, as the handler does; the test thread waits for it.
  std::atomic<int> idleRounds{0};
  std::vector<int> seenByRequests;
  m_server->SetIdleCallback([&] { ++idleRounds; });
  m_dispatcher.Add(kEcho, [&](ConnectionId, MessageReader& in, ReplyWriter& out) {
    std::int32_t value = 0;
    if (!in.GetInt32(value)) return kResultShortRequest;
    seenByRequests.push_back(idleRounds);
    out.PutInt32(value);
    return kResultSuccess;
  });
  StartServing();
  kt_testing::RawClient client;
  ASSERT_TRUE(client.Connect(m_server->Port()));
  ASSERT_TRUE(client.SendBytes(Burst(std::vector<Bytes>(10, EchoRequest(1)))));
  for (int r = 0; r < 10; ++r) ASSERT_EQ(client.ReadFrame(), EchoReply(1));
  // The handler's record of the burst is complete once its last reply has arrived.
  const int seenByTheBurst = seenByRequests.back();
  ASSERT_TRUE(kt_testing::WaitUntil([&] { return idleRounds > seenByTheBurst; }));
  ASSERT_EQ(client.Call(EchoRequest(2)), EchoReply(2));
  ASSERT_EQ(seenByRequests.size(), 11u);
  for (int r = 1; r < 10; ++r) EXPECT_EQ(seenByRequests[r], seenByRequests[0]) << r;
  EXPECT_GT(seenByRequests[10], seenByRequests[9]);
}

TEST_F(DaemonServerTest, IdleCallbackWithAQuietSpellWaitsOutRequestsThatComeWithinIt) {
  std::atomic<int> idleRounds{0};
  m_server->SetIdleCallback([&] { ++idleRounds; }, 300ms);
  StartServing();
  kt_testing::RawClient client;
  ASSERT_TRUE(client.Connect(m_server->Port()));
  // The requests come within the quiet spell on purpose: time itself is what is tested here.
  for (int r = 0; r < 5; ++r) {
    ASSERT_EQ(client.Call(EchoRequest(r)), EchoReply(r));
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(idleRounds, 0);
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return idleRounds > 0; }));
  // A further quiet spell passes on purpose: nothing was served, so the callback is not owed.
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(idleRounds, 1);
  ASSERT_EQ(client.Call(EchoRequest(9)), EchoReply(9));
  EXPECT_EQ(idleRounds, 1);
}

TEST_F(DaemonServerTest, WorkAfterRepliesWaitsForTheRepliesAndDelaysNoClient) {
  // The task holds the server's thread until the client has its reply: a task that ran before
  // the reply was sent would never see it arrive.
  std::atomic<bool> replyArrived{false};
  std::atomic<bool> taskDone{false};
  m_dispatcher.Add(kEcho, [&](ConnectionId, MessageReader& in, ReplyWriter& out) {
    std::int32_t value = 0;
    if (!in.GetInt32(value)) return kResultShortRequest;
    m_server->AfterReplies(
        [&] { taskDone = kt_testing::WaitUntil([&] { return replyArrived.load(); }); });
    out.PutInt32(value);
    return kResultSuccess;
  });
  StartServing();
  kt_testing::RawClient client;
  ASSERT_TRUE(client.Connect(m_server->Port()));
  ASSERT_EQ(client.Call(EchoRequest(7)), EchoReply(7));
  replyArrived = true;
  ASSERT_TRUE(kt_testing::WaitUntil([&] { return taskDone.load(); }));
  // The loop goes on after its task.
  EXPECT_EQ(client.Call(EchoRequest(8)), EchoReply(8));
}

TEST_F(DaemonServerTest, RequestSentByteByByteIsAnsweredOnce) {
  StartServing();
  kt_testing::RawClient client;
  ASSERT_TRUE(client.Connect(m_server->Port()));
  for (unsigned char byte : FrameOf(EchoRequest(-2))) {
    ASSERT_TRUE(client.SendBytes({byte}));
    // A pause on purpose, so that each byte comes to the server in a read of its own.
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(client.ReadFrame(), EchoReply(-2));
  EXPECT_FALSE(client.ReadFrame(100ms).has_value());
}

TEST_F(DaemonServerTest, LargeRepliesToAClientThatReadsSlowlyArriveWhole) {
  StartServing();
  kt_testing::RawClient client;
  ASSERT_TRUE(client.Connect(m_server->Port()));
  constexpr int kRequests = 40;  // about 1.3 MB of replies: far more than the socket buffers
  ASSERT_TRUE(client.SendBytes(Burst(std::vector<Bytes>(kRequests, BigRequest(32000)))));
  // The client is slow: the server meets full socket buffers before it reads.
  ASSERT_TRUE(WaitsForTheClientToRead(client));
  for (int r = 0; r < kRequests; ++r) {
    const auto reply = client.ReadFrame();
    ASSERT_TRUE(reply.has_value()) << r;
    ASSERT_EQ(reply->size(), 4u + 2u + 32000u) << r;
    EXPECT_EQ(reply->back(), 'b');
  }
}

TEST_F(DaemonServerTest, ClientThatDoesNotReadHoldsBackItsOwnRequestsOnly) {
  std::atomic<int> bigServed{0};
  m_dispatcher.Add(kBig, [&bigServed](ConnectionId, MessageReader& in, ReplyWriter& out) {
    std::int32_t size = 0;
    if (!in.GetInt32(size)) return kResultShortRequest;
    bigServed += 1;
    out.PutString(std::string(static_cast<std::size_t>(size), 'b'));
    return kResultSuccess;
  });
  StartServing();
  // 2000 requests of 12 bytes fit in one read and would ask for 64 MB of replies at once.
  constexpr int kRequests = 2000;
  kt_testing::RawClient hog, other;
  ASSERT_TRUE(hog.Connect(m_server->Port()));
  ASSERT_TRUE(other.Connect(m_server->Port()));
  ASSERT_TRUE(hog.SendBytes(Burst(std::vector<Bytes>(kRequests, BigRequest(32000)))));
  for (int r = 0; r < 20; ++r) ASSERT_EQ(other.Call(EchoRequest(r)), EchoReply(r));
  // A server that answered too far ahead would have done so before it sleeps.
  ASSERT_TRUE(WaitsForTheClientToRead(hog));
  // Only what the socket buffers and the server's own limit hold is answered ahead of reading.
  EXPECT_LT(bigServed, 200);

  for (int r = 0; r < kRequests; ++r) {
    const auto reply = hog.ReadFrame();
    ASSERT_TRUE(reply.has_value()) << r;
    ASSERT_EQ(reply->size(), 4u + 2u + 32000u) << r;
  }
  EXPECT_EQ(bigServed, kRequests);
  EXPECT_EQ(other.Call(EchoRequest(99)), EchoReply(99));
}

TEST_F(DaemonServerTest, ManyHalfSentFramesDoNotHoldUpOtherClients) {
  StartServing();
  constexpr int kSlowClients = 100;
  std::vector<std::unique_ptr<kt_testing::RawClient>> slow;
  const Bytes frame = FrameOf(EchoRequest(7));
  for (int c = 0; c < kSlowClients; ++c) {
    slow.push_back(std::make_unique<kt_testing::RawClient>());
    ASSERT_TRUE(slow.back()->Connect(m_server->Port()));
    // Half a length prefix, or the prefix and part of the body.
    const std::size_t part = c % 2 == 0 ? 2 : 6;
    ASSERT_TRUE(slow.back()->SendBytes(Bytes(frame.begin(), frame.begin() + part)));
  }
  kt_testing::RawClient quick;
  ASSERT_TRUE(quick.Connect(m_server->Port()));
  for (int r = 0; r < 20; ++r) ASSERT_EQ(quick.Call(EchoRequest(r)), EchoReply(r));
  for (int c = 0; c < kSlowClients; ++c) {
    const std::size_t part = c % 2 == 0 ? 2 : 6;
    ASSERT_TRUE(slow[c]->SendBytes(Bytes(frame.begin() + part, frame.end())));
    EXPECT_EQ(slow[c]->ReadFrame(), EchoReply(7)) << c;
  }
}

TEST_F(DaemonServerTest, BrokenStreamClosesOnlyThatConnection) {
  StartServing();
  kt_testing::RawClient good, bad;
  ASSERT_TRUE(good.Connect(m_server->Port()));
  ASSERT_TRUE(bad.Connect(m_server->Port()));
  ASSERT_EQ(good.Call(EchoRequest(1)), EchoReply(1));

  // A valid request, then a length of 32768 in the same write: the first is still answered.
  Bytes stream = FrameOf(EchoRequest(5));
  stream.insert(stream.end(), {0x00, 0x00, 0x80, 0x00, 'x', 'y'});
  ASSERT_TRUE(bad.SendBytes(stream));
  EXPECT_EQ(bad.ReadFrame(), EchoReply(5));
  EXPECT_TRUE(bad.WaitForClose());

  kt_testing::RawClient garbage;
  ASSERT_TRUE(garbage.Connect(m_server->Port()));
  ASSERT_TRUE(garbage.SendBytes({0xde, 0xad, 0xbe, 0xef, 0x01, 0x02}));
  EXPECT_TRUE(garbage.WaitForClose());

  EXPECT_EQ(good.Call(EchoRequest(2)), EchoReply(2));
}

TEST_F(DaemonServerTest, HalfClosedClientStillGetsEveryReply) {
  StartServing();
  kt_testing::RawClient client;
  ASSERT_TRUE(client.Connect(m_server->Port()));
  // Echoes, then more large replies than the server sends ahead of the client's reading: those
  // are still owed when the end of the requests is seen.
  constexpr int kEchoes = 3, kLarge = 40;
  std::vector<Bytes> requests;
  for (int r = 0; r < kEchoes + kLarge; ++r)
    requests.push_back(r < kEchoes ? EchoRequest(r) : BigRequest(32000));
  ASSERT_TRUE(client.SendBytes(Burst(requests)));
  client.ShutdownSending();
  // The server goes as far as it can with the requests and their end before the client reads.
  ASSERT_TRUE(WaitsForTheClientToRead(client));
  for (int r = 0; r < kEchoes; ++r) EXPECT_EQ(client.ReadFrame(), EchoReply(r));
  for (int r = 0; r < kLarge; ++r) {
    const auto reply = client.ReadFrame();
    ASSERT_TRUE(reply.has_value()) << r;
    EXPECT_EQ(reply->size(), 4u + 2u + 32000u) << r;
  }
  EXPECT_TRUE(client.WaitForClose());
}

TEST_F(DaemonServerTest, ConnectionCallbacksNameEachConnectionOnce) {
  std::mutex mutex;
  std::vector<ConnectionId> opened, closed;
  m_server->SetConnectionOpenedCallback([&](ConnectionId id) {
    std::lock_guard lock(mutex);
    opened.push_back(id);
  });
  m_server->SetConnectionClosedCallback([&](ConnectionId id) {
    std::lock_guard lock(mutex);
    closed.push_back(id);
  });
  StartServing();
  {
    kt_testing::RawClient first, second;
    ASSERT_TRUE(first.Connect(m_server->Port()));
    ASSERT_TRUE(second.Connect(m_server->Port()));
    ASSERT_EQ(first.Call(EchoRequest(1)), EchoReply(1));
    ASSERT_EQ(second.Call(EchoRequest(2)), EchoReply(2));
    // The handler hangs up on its own caller: no reply, a close, one callback.
    ASSERT_TRUE(second.SendFrame({0, 0, 0, kHangUp}));
    EXPECT_TRUE(second.WaitForClose());
  }
  kt_testing::WaitUntil([&] {
    std::lock_guard lock(mutex);
    return closed.size() == 2;
  });
  std::lock_guard lock(mutex);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0], opened[1]);
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0], opened[1]);
  EXPECT_EQ(closed[1], opened[0]);
}

TEST_F(DaemonServerTest, TimersAndWatchedDescriptorsRunOnTheLoop) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::atomic<int> fired{0}, cancelledFired{0}, readable{0};
  m_server->AddTimer(20ms, [&] { fired += 1; });
  const auto cancelled = m_server->AddTimer(30ms, [&] { cancelledFired += 1; });
  m_server->CancelTimer(cancelled);
  m_server->WatchDescriptor(fds[0], POLLIN, [&](short revents) {
    char byte;
    if ((revents & POLLIN) && read(fds[0], &byte, 1) == 1) readable += 1;
  });
  StartServing();
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return fired > 0 && readable > 0; }));
  // Time passes on purpose: a timer that fired twice or a cancelled one would show meanwhile.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelledFired, 0);
  EXPECT_EQ(readable, 1);
  m_server->Stop();
  m_thread.join();
  EXPECT_EQ(m_runResult, 0);
  close(fds[0]);
  close(fds[1]);
}

TEST(DaemonServerListenTest, ConnectionsStopShortOfTheDescriptorLimit) {
  struct Case {
    std::uint64_t descriptors;
    std::size_t connections;
  };
  // The expected values keep 32 descriptors back from a large limit (1024 gives 992, 65 gives 33)
  // and use half of a small one (24 gives 12). The two agree at 64, and the result never drops
  // below 1.
  const Case cases[] = {{1024, 992}, {65, 33}, {64, 32}, {24, 12}, {1, 1}, {0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(ConnectionLimitFor(c.descriptors), c.connections) << c.descriptors;
}

TEST(DaemonServerListenTest, TakenPortIsAClearError) {
  ProcedureDispatcher dispatcher;
  DaemonServer first(dispatcher), second(dispatcher);
  std::string error;
  ASSERT_TRUE(first.Listen(0, &error));
  // The first server still holds the port it was given, so the second cannot bind it. The message
  // must name the call that failed.
  EXPECT_FALSE(second.Listen(first.Port(), &error));
  EXPECT_NE(error.find("bind"), std::string::npos) << error;
}

}  // namespace
}  // namespace daemons
