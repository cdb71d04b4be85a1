/*
 * Collects the children of the test process, including orphans handed to it once AdoptOrphans has
 * run. ReapChildren polls until none is left, and kills those still there at the limit.
 */
#include "testing/child_reaper.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include "testing/wait_until.h"

namespace kt_testing {
namespace {

constexpr auto kAfterKillLimit = std::chrono::seconds(5);

// True when no child is left; reaps those that have ended.
bool NoChildLeft() {
  for (;;) {
    const pid_t ended = waitpid(-1, nullptr, WNOHANG);
    if (ended > 0) continue;
    if (ended < 0 && errno == EINTR) continue;
    // A result of 0 means children exist but none has ended; only ECHILD proves that none is left.
    return ended < 0 && errno == ECHILD;
  }
}

bool WaitForNoChild(std::chrono::milliseconds limit) {
  return WaitUntil(NoChildLeft, limit);
}

void KillChildren() {
  std::ifstream children("/proc/self/task/" + std::to_string(gettid()) + "/children");
  pid_t child = 0;
  while (children >> child) kill(child, SIGKILL);
}

}  // namespace

bool AdoptOrphans() {
  return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

bool ReapChildren(std::chrono::milliseconds limit) {
  if (WaitForNoChild(limit)) return true;
  KillChildren();
  // Collects the killed children; the answer stays false because the limit was missed.
  WaitForNoChild(kAfterKillLimit);
  return false;
}

}  // namespace kt_testing
