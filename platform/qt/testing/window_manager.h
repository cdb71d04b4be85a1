#pragma once
// A window manager (twm) on a test's private X server, for what only changes with one: windows
// that are reparented into frames and iconified. It runs with a configuration of its own: windows
// go where they ask to be (no placing by hand), and a click focuses nothing. Start returns once it
// manages the screen. It is ended by Stop or when the object goes, and by the kernel when the
// thread that started it ends, like the server.

#include <sys/types.h>

#include <memory>
#include <string>

#include "testing/temp_directory.h"

namespace platform::testing {

class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  static bool Installed();

  // False when it is not installed, cannot start, or does not manage the screen in time.
  bool Start(const std::string& displayName);
  void Stop();
  pid_t Pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
  std::unique_ptr<kt_testing::TempDirectory> m_configDirectory;
  std::string m_configPath;
};

}  // namespace platform::testing
