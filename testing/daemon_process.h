#pragma once
// A daemon started as a real process for a test: TEMP points at the test's directory, the daemon
// is waited for until its locator file names its port, and it is stopped with SIGTERM or killed.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace kt_testing {

class DaemonProcess {
 public:
  // `locatorDirectory` becomes TEMP; the locator file is `locatorFileName` in it.
  DaemonProcess(std::string program, std::string locatorDirectory, std::string locatorFileName);

  // Removes a stale locator file, starts the daemon with `arguments` and waits until it has
  // published its port. False (with the daemon's stderr in StderrText) when it does not.
  bool Start(const std::vector<std::string>& arguments, const Environment& extra = {},
             std::chrono::milliseconds bound = std::chrono::seconds(10));
  std::uint16_t Port() const { return m_port; }
  // SIGTERM, then the exit status (-1 when it did not end).
  int Stop();
  // SIGKILL, then waits.
  void Kill();
  ChildProcess& Process() { return m_process; }
  std::string LocatorPath() const { return m_locatorDirectory + "/" + m_locatorFileName; }
  std::string StderrText() const;

 private:
  std::string m_program;
  std::string m_locatorDirectory;
  std::string m_locatorFileName;
  std::string m_stderrPath;
  ChildProcess m_process;
  std::uint16_t m_port = 0;
};

}  // namespace kt_testing
