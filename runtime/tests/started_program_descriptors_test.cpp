// A program started by the library holds only standard input, output and error: neither the event
// port nor an RPC connection reaches it, nor a descriptor that someone opened without
// close-on-exec.

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/process.h"
#include "runtime/event_receiver.h"
#include "runtime/rpc_connection.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/scripted_peer.h"
#include "runtime/testing/udp_port_block.h"
#include "testing/wait_until.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using ::testing::IsEmpty;

std::set<int> DescriptorsOf(const std::string& process) {
  std::set<int> descriptors;
  if (DIR* directory = ::opendir(("/proc/" + process + "/fd").c_str())) {
    const int own = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
      if (entry->d_name[0] == '.') continue;
      const int descriptor = std::atoi(entry->d_name);
      if (process != "self" || descriptor != own) descriptors.insert(descriptor);
    }
    ::closedir(directory);
  }
  return descriptors;
}

// The child's descriptors above standard error, once they have settled: a program may hold a file
// open for a moment while it starts.
std::set<int> ExtraDescriptorsOf(pid_t child, const std::set<int>& kept = {}) {
  std::set<int> extra;
  kt_testing::WaitUntil(
      [&] {
        extra.clear();
        for (int descriptor : DescriptorsOf(std::to_string(child)))
          if (descriptor > STDERR_FILENO && kept.count(descriptor) == 0) extra.insert(descriptor);
        return extra.empty();
      },
      2s);
  return extra;
}

TEST(StartedProgramDescriptors, OnlyStandardInputOutputAndErrorReachAStartedProgram) {
  LogCapture log;
  const std::set<int> before = DescriptorsOf("self");
  ScriptedPeer peer;
  RpcConnection connection;
  ASSERT_TRUE(connection.Open(peer.Port()));
  UdpPortBlock ports(2);
  ASSERT_FALSE(ports.Empty());
  ports.ReleaseFrom(0);
  EventReceiver receiver(ports.First(), ports.Last());
  ASSERT_TRUE(receiver.Open(0));
  int unmarked[2];
  ASSERT_EQ(::pipe(unmarked), 0);  // as a library that knows nothing of close-on-exec opens one

  // The library's own descriptors are close-on-exec: even a bare spawn passes none of them on.
  // Whatever this test program inherited from its runner is not the library's.
  std::set<int> notTheLibrarys = before;
  notTheLibrarys.insert(unmarked[0]);
  notTheLibrarys.insert(unmarked[1]);
  char sleepName[] = "sleep";
  char seconds[] = "10";
  char* argv[] = {sleepName, seconds, nullptr};
  pid_t bare = -1;
  ASSERT_EQ(::posix_spawnp(&bare, "sleep", nullptr, nullptr, argv, environ), 0);
  EXPECT_THAT(ExtraDescriptorsOf(bare, notTheLibrarys), IsEmpty());
  ::kill(bare, SIGKILL);
  ::waitpid(bare, nullptr, 0);

  // StartProcess passes nothing beyond the standard three, marked or not.
  const platform::StartedProcess started = platform::StartProcess("sleep 10");
  ASSERT_GE(started.result, 32);
  EXPECT_THAT(ExtraDescriptorsOf(started.pid), IsEmpty());
  ::kill(started.pid, SIGKILL);

  ::close(unmarked[0]);
  ::close(unmarked[1]);
}

}  // namespace
