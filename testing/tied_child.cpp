/*
 * Starts helper processes with fork and execv, ties their life to the starter's, and ends them.
 * The pid from SpawnTiedChild goes to EndAndReap, which uses ReapChild for the bounded wait before
 * it resorts to SIGKILL.
 */
#include "testing/tied_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "testing/wait_until.h"

namespace kt_testing {
namespace {

constexpr auto kStopLimit = std::chrono::seconds(5);

}  // namespace

pid_t SpawnTiedChild(std::vector<std::string> words, int inheritedFd) {
  // Built before the fork, since allocating is not async-signal-safe; the pointers refer into
  // words, which must not change afterwards.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Taken before the fork, so that the child can tell when its parent died before prctl took
  // effect.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only async-signal-safe calls from here on.
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
  // Clears close-on-exec, so the descriptor survives execv.
  if (inheritedFd >= 0) fcntl(inheritedFd, F_SETFD, 0);
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    dup2(devNull, 1);
    dup2(devNull, 2);
  }
  execv(argv[0], argv.data());
  _exit(127);
}

bool ReapChild(pid_t pid, std::chrono::milliseconds limit) {
  return WaitUntil(
      [pid] {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        return ended == pid || (ended < 0 && errno != EINTR);
      },
      limit);
}

void EndAndReap(pid_t pid) {
  // kill with 0 or -1 would signal a whole group or more.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!ReapChild(pid, std::chrono::duration_cast<std::chrono::milliseconds>(kStopLimit))) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
      return dir + "/" + program;
  }
  return "";
}

}  // namespace kt_testing
