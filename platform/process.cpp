#include "platform/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform {
namespace {

int StartResultOf(int error) {
  switch (error) {
    case ENOENT:
      return kStartFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kStartPathNotFound;
    case EACCES:
    case EPERM:
      return kStartAccessDenied;
    case ENOEXEC:
      return kStartBadFormat;
    default:
      return 0;  // out of resources, as the original says for everything else
  }
}

// Waits for this one child and nothing else, so that children of others (Qt's processes) keep
// their exit status for their owners. The pidfd names the process itself, so a number reused
// after someone else reaped it cannot mislead the wait.
void WaitForChild(pid_t pid, int pidfd) {
  siginfo_t info{};
  for (;;) {
    const int rc = pidfd >= 0 ? waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd),
                                       &info, WEXITED)
                              : waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED);
    if (rc == 0 || errno != EINTR) break;
  }
  if (pidfd >= 0) close(pidfd);
}

// A started program is reaped as soon as it ends, by a thread of its own that takes no signals
// (they stay with the program's threads). Without a thread the child is left to its end, as a
// zombie until this program ends.
void ReapWhenEnded(pid_t pid) {
  // The system call itself: this C library's header declares its wrapper without C linkage.
  // A pidfd is always close-on-exec.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  sigset_t all;
  sigfillset(&all);
  sigset_t previous;
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    std::thread(WaitForChild, pid, pidfd).detach();
  } catch (const std::system_error&) {
    if (pidfd >= 0) close(pidfd);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (c == '\\') {
      std::size_t backslashes = 0;
      while (i < commandLine.size() && commandLine[i] == '\\') {
        ++backslashes;
        ++i;
      }
      inWord = true;
      if (i < commandLine.size() && commandLine[i] == '"') {
        // 2n backslashes before a quote give n and a quote that groups; 2n+1 give n and a
        // literal quote.
        word.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          word += '"';
        } else {
          quoted = !quoted;
        }
      } else {
        word.append(backslashes, '\\');
        --i;
      }
      continue;
    }
    if (c == '"') {
      inWord = true;
      quoted = !quoted;
      continue;
    }
    if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    word += c;
  }
  if (inWord) words.push_back(word);
  return words;
}

StartedProcess StartProcess(const std::string& commandLine) {
  StartedProcess started;
  const auto words = SplitCommandLine(commandLine);
  if (words.empty()) {
    started.result = kStartFileNotFound;
    started.error = ENOENT;
    return started;
  }
  std::vector<char*> argv;
  for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // Only standard input, output and error reach the child: a descriptor that some library opened
  // without close-on-exec (a socket, the event port) must not outlive this program in it.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    started.result = StartResultOf(error);
    started.error = error;
    return started;
  }
  ReapWhenEnded(pid);
  started.result = 33;
  started.pid = pid;
  return started;
}

bool ChildHasEnded(pid_t pid) {
  int status = 0;
  const pid_t result = ::waitpid(pid, &status, WNOHANG);
  return result == pid || (result < 0 && errno == ECHILD);
}

pid_t OwnProcessId() {
  return ::getpid();
}

bool KeepFromStartedPrograms(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFD);
  return flags >= 0 && ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) == 0;
}

std::size_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace platform
