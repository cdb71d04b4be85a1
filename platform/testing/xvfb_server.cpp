#include "platform/testing/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

namespace platform::testing {
namespace {

constexpr int kFirstDisplay = 90;
constexpr int kLastDisplay = 190;
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Waits up to `limit` for the child to end; true when it was reaped.
bool Reap(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

void EndAndReap(pid_t pid) {
  kill(pid, SIGTERM);
  if (!Reap(pid, kStopLimit)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

bool DisplayTaken(int number) {
  const std::string n = std::to_string(number);
  return std::filesystem::exists("/tmp/.X11-unix/X" + n) ||
         std::filesystem::exists("/tmp/.X" + n + "-lock");
}

// The server writes its display number to `readyFd` once it accepts clients. It gets SIGTERM when
// the thread that started it ends, so that a test that crashes or is killed leaves no server.
pid_t SpawnXvfb(const std::string& program, const std::string& displayName, int readyFd) {
  const std::string readyFdText = std::to_string(readyFd);
  std::vector<std::string> words = {program,       displayName, "-displayfd", readyFdText,
                                    "-nolisten",   "tcp",       "-screen",    "0",
                                    "1024x768x24", "-nocursor", "-noreset"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only async-signal-safe calls from here on.
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    dup2(devNull, 1);
    dup2(devNull, 2);
  }
  execv(argv[0], argv.data());
  _exit(127);
}

// Reads the display number that a ready server writes; false when the server ended first (its
// display was taken) or did not become ready in time.
bool WaitUntilReady(int readFd, int number) {
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  std::string written;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{readFd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    char buffer[32];
    const ssize_t n = read(readFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written.append(buffer, n);
    if (written.find('\n') != std::string::npos) return std::atoi(written.c_str()) == number;
  }
}

}  // namespace

XvfbServer::~XvfbServer() {
  Stop();
}

std::optional<std::string> XvfbServer::Program() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) return dir + "/Xvfb";
  }
  return std::nullopt;
}

bool XvfbServer::Installed() {
  return Program().has_value();
}

void XvfbServer::Stop() {
  if (m_pid <= 0) return;
  EndAndReap(m_pid);
  m_pid = -1;
}

bool XvfbServer::Start() {
  const std::optional<std::string> program = Program();
  if (!program) return false;
  for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
    if (DisplayTaken(number)) continue;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // The server's end must survive exec; it is the only descriptor it inherits from the pipe.
    const int readyFd = fcntl(fds[1], F_DUPFD, 3);
    close(fds[1]);
    const std::string displayName = ":" + std::to_string(number);
    const pid_t pid = SpawnXvfb(*program, displayName, readyFd);
    close(readyFd);
    if (pid < 0) {
      close(fds[0]);
      return false;
    }
    const bool ready = WaitUntilReady(fds[0], number);
    close(fds[0]);
    if (ready) {
      m_pid = pid;
      m_displayName = displayName;
      return true;
    }
    // Another program may have won the display between the check and the start.
    EndAndReap(pid);
  }
  return false;
}

}  // namespace platform::testing
