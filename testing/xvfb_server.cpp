#include "testing/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "testing/tied_child.h"

namespace kt_testing {
namespace {

constexpr int kFirstDisplay = 90;
constexpr int kLastDisplay = 190;
constexpr auto kStartLimit = std::chrono::seconds(10);

bool DisplayTaken(int number) {
  const std::string n = std::to_string(number);
  return std::filesystem::exists("/tmp/.X11-unix/X" + n) ||
         std::filesystem::exists("/tmp/.X" + n + "-lock");
}

// The server writes its display number to `readyFd` once it accepts clients.
pid_t SpawnXvfb(const std::string& program, const std::string& displayName, int readyFd) {
  return SpawnTiedChild({program, displayName, "-displayfd", std::to_string(readyFd), "-nolisten",
                         "tcp", "-screen", "0", "1024x768x24", "-nocursor", "-noreset"},
                        readyFd);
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
  std::string path = FindOnPath("Xvfb");
  if (path.empty()) return std::nullopt;
  return path;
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
    // Close-on-exec, so that no other child keeps the pipe open; the server's end is kept open
    // in the server alone.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const std::string displayName = ":" + std::to_string(number);
    const pid_t pid = SpawnXvfb(*program, displayName, fds[1]);
    close(fds[1]);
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

}  // namespace kt_testing
