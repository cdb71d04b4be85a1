#include "telnet_launcher/tests/x11/xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace launcher_testing {
namespace {

constexpr int kFirstDisplay = 91;
constexpr int kLastDisplay = 190;
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

bool DisplayTaken(int number) {
  const std::string n = std::to_string(number);
  return std::filesystem::exists("/tmp/.X11-unix/X" + n) ||
         std::filesystem::exists("/tmp/.X" + n + "-lock");
}

pid_t SpawnXvfb(const std::string& displayName) {
  std::vector<std::string> words = {"Xvfb", displayName,   "-nolisten", "tcp",     "-screen",
                                    "0",    "1024x768x24", "-nocursor", "-noreset"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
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
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
}

bool XvfbServer::Installed() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool XvfbServer::Start() {
  for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
    if (DisplayTaken(number)) continue;
    const std::string displayName = ":" + std::to_string(number);
    const pid_t pid = SpawnXvfb(displayName);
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
