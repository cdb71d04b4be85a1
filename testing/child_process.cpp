/*
 * Runs programs through posix_spawn, either to their end with both outputs captured, or in the
 * background under a ChildProcess. Both ways share Spawn for the start and WaitForEnd for the
 * bounded wait, which reaps the child and turns its wait status into one number. In that number -1
 * means that no end was seen. A process id is held only until its child is reaped, since the
 * system may then give it to another process.
 */
#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "testing/wait_until.h"

extern char** environ;

namespace kt_testing {
namespace {

using Clock = std::chrono::steady_clock;

// The environment of this process with `extra` set on top, as owned strings and a pointer array.
struct EnvironmentBlock {
  std::vector<std::string> entries;
  // Points into the strings of entries, so it is valid only while those stay unchanged.
  std::vector<char*> pointers;

  explicit EnvironmentBlock(const Environment& extra) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      // Inherited variables that extra also names are dropped, so each overridden name appears
      // once, with the new value.
      if (extra.count(name) == 0) entries.push_back(text);
    }
    for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
    // Taken only once entries is complete: a push_back that reallocates would move the strings and
    // leave earlier pointers dangling.
    for (auto& entry : entries) pointers.push_back(entry.data());
    pointers.push_back(nullptr);
  }
};

// The pointers refer to the caller's strings, which must outlive them; the closing null ends the
// list for posix_spawn.
std::vector<char*> ArgumentPointers(std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (auto& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts argv[0] with `extra` set on top of this environment and the given file actions;
// the posix_spawn error code, 0 on success.
int Spawn(const std::vector<std::string>& argv, const Environment& extra,
          const posix_spawn_file_actions_t& actions, pid_t& pid) {
  std::vector<std::string> arguments = argv;
  std::vector<char*> argumentPointers = ArgumentPointers(arguments);
  EnvironmentBlock environment(extra);
  return posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argumentPointers.data(),
                     environment.pointers.data());
}

// Exit code 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Waits for pid until the deadline; -1 when it has not ended by then.
int WaitForEnd(pid_t pid, Clock::time_point deadline) {
  int status = -1;
  WaitUntil(
      [&] {
        int waitStatus = 0;
        const pid_t done = waitpid(pid, &waitStatus, WNOHANG);
        if (done == pid) status = StatusOf(waitStatus);
        // An error such as ECHILD also ends the wait, with status still -1, as no later poll could
        // succeed.
        return done == pid || (done < 0 && errno != EINTR);
      },
      deadline);
  return status;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv, const Environment& extra,
                         std::chrono::milliseconds bound) {
  ProgramResult result;
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies that dup2 makes on its
  // stdout and stderr stay open across the exec.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int spawned = Spawn(argv, extra, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends, or the reads below would never see end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.err = std::string("spawn failed: ") + std::strerror(spawned);
    return result;
  }

  const auto deadline = Clock::now() + bound;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  // Both pipes are drained in one loop, because a child that fills one unread pipe blocks while
  // writing to it.
  while (open > 0 && Clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (poll(fds, 2, static_cast<int>(left > 0 ? left : 0)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& entry : fds) {
    if (entry.fd >= 0) close(entry.fd);
  }
  // The same deadline covers reading and ending: with a bound of 20 s, 15 s spent on output leave
  // 5 s here.
  result.exitStatus = WaitForEnd(pid, deadline);
  if (result.exitStatus == -1) {
    kill(pid, SIGKILL);
    // Reaps the killed child; its status is not stored, so exitStatus stays -1.
    WaitForEnd(pid, Clock::now() + std::chrono::seconds(5));
  }
  return result;
}

ChildProcess::~ChildProcess() {
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    WaitForEnd(m_pid, Clock::now() + std::chrono::seconds(5));
  }
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const Environment& extra,
                         const std::string& stderrPath, const std::string& stdoutPath) {
  // A child that has ended still counts as held until Wait has collected it.
  if (m_pid > 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (!stdoutPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = -1;
  const int spawned = Spawn(argv, extra, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  m_pid = pid;
  return true;
}

bool ChildProcess::Signal(int signalNumber) const {
  return m_pid > 0 && kill(m_pid, signalNumber) == 0;
}

int ChildProcess::Wait(std::chrono::milliseconds bound) {
  if (m_pid <= 0) return -1;
  const int status = WaitForEnd(m_pid, Clock::now() + bound);
  // Forgetting the pid once reaped keeps Signal and the destructor from hitting a stranger; after
  // a timeout it is kept, so Wait can be called again.
  if (status != -1) m_pid = -1;
  return status;
}

}  // namespace kt_testing
