// ktnmd as a real process against hostile clients: broken and oversized frames, refused requests,
// and more connections than it has descriptors for. Every other client goes on being served.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "daemons/ktnmd/ktnmd_process_fixture.h"
#include "daemons/testing/nm_requests.h"
#include "daemons/testing/raw_client.h"

namespace {

using daemons::testing::Bytes;
using daemons::testing::RawClient;
using daemons::testing::ReplyFields;
namespace requests = daemons::testing;
using namespace std::chrono_literals;

class KtnmdRobustnessTest : public ktnmd::testing::KtnmdProcessFixture {};

// Polls a condition for a while; true as soon as it holds.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = 20s) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// User and system CPU time the process has used, from /proc/PID/stat.
std::chrono::milliseconds CpuTime(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Fields after the parenthesised command name start at the state, field 3; utime is 14.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  long long userTicks = 0, systemTicks = 0;
  fields >> userTicks >> systemTicks;
  return std::chrono::milliseconds((userTicks + systemTicks) * 1000 / sysconf(_SC_CLK_TCK));
}

TEST_F(KtnmdRobustnessTest, BadClientsCannotDisturbAWellBehavedOne) {
  StartDaemon();
  std::atomic<bool> done{false};
  std::atomic<int> answered{0}, wrong{0};
  std::thread wellBehaved([&] {
    RawClient client;
    if (!client.Connect(m_daemon.Port())) {
      wrong += 1;
      return;
    }
    for (int i = 0; !done && i < 20000; ++i) {
      const auto set = client.Call(requests::SetIntRequest("Calm", "Counter", i));
      const auto get = client.Call(requests::GetIntRequest("Calm", "Counter", -1));
      if (!set || !get) {
        wrong += 1;
        return;
      }
      ReplyFields fields(*get);
      if (fields.Int() != 0 || fields.Int() != i) wrong += 1;
      answered += 1;
    }
  });

  // The well-behaved client is under way before the abuse starts and goes on after it.
  ASSERT_TRUE(WaitFor([&] { return answered > 0 || wrong > 0; }));
  const std::vector<Bytes> abuses = {
      {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01},  // garbage: a length of 3.7 GB
      {0x00, 0x00, 0x80, 0x00},              // 32768: one byte over the limit
      {0x00, 0x00, 0x00, 0x10, 0x00, 0x00},  // a frame cut short, then the client goes
      {0x00, 0x00},                          // half a length prefix
  };
  for (int round = 0; round < 5; ++round) {
    for (const Bytes& abuse : abuses) {
      RawClient bad;
      ASSERT_TRUE(bad.Connect(m_daemon.Port()));
      ASSERT_TRUE(bad.SendBytes(abuse));
      if (abuse.size() == 4) {
        EXPECT_TRUE(bad.WaitForClose());
      }
    }
    RawClient oversized;
    ASSERT_TRUE(oversized.Connect(m_daemon.Port()));
    Bytes huge = requests::SetStringRequest("Calm", "Big", std::string(32760, 'x'));
    EXPECT_GT(huge.size(), 32767u);
    ASSERT_TRUE(oversized.SendFrame(huge));
    EXPECT_TRUE(oversized.WaitForClose());
  }

  RawClient picky;
  ASSERT_TRUE(picky.Connect(m_daemon.Port()));
  ReplyFields unknown(*picky.Call({0x00, 0x00, 0x03, 0xe7}));  // 999
  EXPECT_EQ(unknown.Int(), -1);
  EXPECT_EQ(unknown.Left(), 0);
  ReplyFields shortFields(*picky.Call({0x00, 0x00, 0x02, 0xbd, 0x00, 0x04, 'S', 'N'}));
  EXPECT_EQ(shortFields.Int(), -2);
  EXPECT_EQ(shortFields.Left(), 0);
  ReplyFields empty(*picky.Call({}));
  EXPECT_EQ(empty.Int(), -2);
  // The same connection goes on being served after its refused requests.
  EXPECT_EQ(ReadInt(picky, "Calm", "Missing", 5), 5);

  const int answeredDuringAbuse = answered;
  EXPECT_TRUE(WaitFor([&] { return answered > answeredDuringAbuse || wrong > 0; }));
  done = true;
  wellBehaved.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(answered, 0);
  EXPECT_TRUE(m_daemon.Process().Running());
  EXPECT_EQ(m_daemon.Stop(), 0);
}

TEST_F(KtnmdRobustnessTest, MoreClientsThanDescriptorsWaitWhileTheStoreGoesOnWorking) {
  // The daemon inherits a small descriptor limit; it takes connections only up to a limit below
  // it, and the rest wait in the backlog.
  constexpr int kDescriptorLimit = 64;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = kDescriptorLimit;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const bool started = m_daemon.Start(StoreArguments());
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_TRUE(started) << m_daemon.StderrText();
  const pid_t pid = m_daemon.Process().Pid();

  std::vector<std::unique_ptr<RawClient>> clients;
  for (int c = 0; c < 2 * kDescriptorLimit; ++c) {
    clients.push_back(std::make_unique<RawClient>());
    ConnectClient(*clients.back());
  }
  RawClient waiting;
  ConnectClient(waiting);
  ASSERT_TRUE(waiting.SendFrame(requests::GetIntRequest("SNMP", "QueryRetry", 3)));
  EXPECT_FALSE(waiting.ReadFrame(300ms).has_value());

  // Reads and writes still reach the store (it needs descriptors of its own), and the loop
  // does not spin on the clients it cannot take: that would burn this whole second of CPU time.
  const auto cpuBefore = CpuTime(pid);
  const auto wallEnd = std::chrono::steady_clock::now() + 1s;
  int round = 0;
  while (std::chrono::steady_clock::now() < wallEnd) {
    const auto set = clients.front()->Call(requests::SetIntRequest("SNMP", "PollInterval", round));
    ASSERT_TRUE(set.has_value());
    ReplyFields setFields(*set);
    EXPECT_EQ(setFields.Int(), 0);
    EXPECT_TRUE(setFields.Bool());
    EXPECT_EQ(ReadInt(*clients.front(), "SNMP", "PollInterval", -1), round);
    ++round;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_LT(CpuTime(pid) - cpuBefore, 300ms);

  // Once connections end, the waiting one is taken and its request answered.
  clients.clear();
  const auto reply = waiting.ReadFrame(20s);
  ASSERT_TRUE(reply.has_value());
  ReplyFields fields(*reply);
  EXPECT_EQ(fields.Int(), 0);
  EXPECT_EQ(fields.Int(), 3);
  EXPECT_EQ(m_daemon.Stop(), 0);
  EXPECT_FALSE(std::filesystem::exists(m_daemon.LocatorPath()));
}

}  // namespace
