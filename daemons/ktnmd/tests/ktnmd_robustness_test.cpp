// ktnmd as a real process against hostile clients: broken and oversized frames, refused requests,
// and more connections than its descriptor limit allows. Every other client goes on being served.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "daemons/ktnmd/tests/ktnmd_process_fixture.h"
#include "daemons/server/daemon_server.h"
#include "daemons/testing/nm_requests.h"
#include "testing/raw_client.h"
#include "testing/wait_until.h"

namespace {

using daemons::testing::Bytes;
using daemons::testing::ReplyFields;
using kt_testing::RawClient;
namespace requests = daemons::testing;
using namespace std::chrono_literals;

class KtnmdRobustnessTest : public ktnmd::testing::KtnmdProcessFixture {};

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
  ASSERT_TRUE(kt_testing::WaitUntil([&] { return answered > 0 || wrong > 0; }, 20s));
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
  EXPECT_TRUE(
      kt_testing::WaitUntil([&] { return answered > answeredDuringAbuse || wrong > 0; }, 20s));
  done = true;
  wellBehaved.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(answered, 0);
  EXPECT_TRUE(m_daemon.Process().Running());
  EXPECT_EQ(m_daemon.Stop(), 0);
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Idle connections from any local user must not lock the others out: at its connection limit the
// daemon closes each newcomer at once, says so once per burst, and serves again when one ends.
TEST_F(KtnmdRobustnessTest, AtTheConnectionLimitNewcomersAreClosedAtOnceUntilOneEnds) {
  constexpr int kDescriptorLimit = 64;
  kt_testing::DaemonProcess daemon("/usr/bin/prlimit", m_dir.Path(), "ktnmd.dat");
  std::vector<std::string> arguments{"--nofile=" + std::to_string(kDescriptorLimit), KT_KTNMD_PATH};
  for (const std::string& a : StoreArguments()) arguments.push_back(a);
  ASSERT_TRUE(daemon.Start(arguments)) << daemon.StderrText();
  const std::size_t limit = daemons::ConnectionLimitFor(kDescriptorLimit);

  std::vector<std::unique_ptr<RawClient>> idle;
  for (std::size_t c = 0; c < limit; ++c) {
    idle.push_back(std::make_unique<RawClient>());
    ASSERT_TRUE(idle.back()->Connect(daemon.Port()));
    ASSERT_TRUE(idle.back()->Call(requests::GetIntRequest("SNMP", "QueryRetry", 3)).has_value())
        << "connection " << c;
  }
  for (int newcomer = 0; newcomer < 3; ++newcomer) {
    RawClient client;
    ASSERT_TRUE(client.Connect(daemon.Port()));
    ASSERT_TRUE(client.SendFrame(requests::GetIntRequest("SNMP", "QueryRetry", 3)));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(client.WaitForClose(1s)) << "newcomer " << newcomer;
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  }
  // The connections it holds are served as before, and the listener that stays watched at the
  // limit does not make the loop spin: that would burn this half second of CPU time.
  const auto cpuBefore = CpuTime(daemon.Process().Pid());
  const auto wallEnd = std::chrono::steady_clock::now() + 500ms;
  while (std::chrono::steady_clock::now() < wallEnd) {
    EXPECT_EQ(ReadInt(*idle.front(), "SNMP", "QueryRetry", 3), 3);
    // Time passes on purpose: the test measures the CPU time used over this wall time.
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_LT(CpuTime(daemon.Process().Pid()) - cpuBefore, 200ms);

  idle.pop_back();
  std::optional<Bytes> reply;
  ASSERT_TRUE(kt_testing::WaitUntil(
      [&] {
        RawClient client;
        if (!client.Connect(daemon.Port())) return false;
        reply = client.Call(requests::GetIntRequest("SNMP", "QueryRetry", 4));
        return reply.has_value();
      },
      5s));
  ReplyFields fields(*reply);
  EXPECT_EQ(fields.Int(), 0);
  EXPECT_EQ(fields.Int(), 4);

  EXPECT_EQ(daemon.Stop(), 0);
  const std::string err = daemon.StderrText();
  EXPECT_EQ(CountOf(err, "ktnmd: connection limit of " + std::to_string(limit) +
                             " reached: new connections are closed at once\n"),
            1)
      << err;
  EXPECT_EQ(CountOf(err, "ktnmd: accepting new connections again ("), 1) << err;
}

// The daemon takes the descriptors that the hard limit allows, whatever soft limit it inherits.
TEST_F(KtnmdRobustnessTest, SoftDescriptorLimitIsRaisedToTheHardOne) {
  kt_testing::DaemonProcess daemon("/usr/bin/prlimit", m_dir.Path(), "ktnmd.dat");
  std::vector<std::string> arguments{"--nofile=64:4096", KT_KTNMD_PATH};
  for (const std::string& a : StoreArguments()) arguments.push_back(a);
  ASSERT_TRUE(daemon.Start(arguments)) << daemon.StderrText();
  std::ifstream limits("/proc/" + std::to_string(daemon.Process().Pid()) + "/limits");
  std::string line;
  bool found = false;
  while (std::getline(limits, line)) {
    if (line.rfind("Max open files", 0) != 0) continue;
    found = true;
    std::istringstream values(line.substr(std::string("Max open files").size()));
    std::string soft, hard;
    values >> soft >> hard;
    EXPECT_EQ(soft, "4096") << line;
    EXPECT_EQ(hard, "4096") << line;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(daemon.Stop(), 0);
}

}  // namespace
