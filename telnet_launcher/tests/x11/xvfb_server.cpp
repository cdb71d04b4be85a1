#include "telnet_launcher/tests/x11/xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace launcher_testing {
namespace {

constexpr int kFirstDisplay = 91;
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

bool DisplayTaken(int number) {
  const std::string n = std::to_string(number);
  return std::filesystem::exists("/tmp/.X11-unix/X" + n) ||
         std::filesystem::exists("/tmp/.X" + n + "-lock");
}

// The server gets SIGTERM when the thread that started it ends, so that a test that crashes or is
// killed leaves no server behind.
pid_t SpawnXvfb(const std::string& program, const std::string& displayName) {
  std::vector<std::string> words = {program, displayName,   "-nolisten", "tcp",     "-screen",
                                    "0",     "1024x768x24", "-nocursor", "-noreset"};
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

// The server writes its process id into the display's lock file; a server of another test on
// the same display must not be taken for ours.
bool OwnsDisplay(pid_t pid, int number) {
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  long owner = 0;
  return static_cast<bool>(lock >> owner) && owner == pid;
}

bool Accepts(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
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
  kill(m_pid, SIGTERM);
  if (!Reap(m_pid, kStopLimit)) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  m_pid = -1;
}

bool XvfbServer::Start() {
  const std::optional<std::string> program = Program();
  if (!program) return false;
  for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
    if (DisplayTaken(number)) continue;
    const std::string displayName = ":" + std::to_string(number);
    const pid_t pid = SpawnXvfb(*program, displayName);
    if (pid < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    bool exited = false;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // Another test may have won the display between the check and the start.
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) &&
          OwnsDisplay(pid, number) && Accepts(displayName)) {
        m_pid = pid;
        m_displayName = displayName;
        return true;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    if (!exited) {
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
  return false;
}

}  // namespace launcher_testing
