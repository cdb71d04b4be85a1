#pragma once
// A private X server for one test: Xvfb on the first free display from :90 up, listening on its
// local socket only and never resetting when its last client leaves. A display that another
// program takes first (other tests start servers at the same time) is skipped for the next one.
// The server is ended (and waited for) by Stop or when the object goes, and it gets SIGTERM from
// the kernel when the thread that started it ends first, so that a test that crashes or is killed
// leaves no server running.

#include <sys/types.h>

#include <optional>
#include <string>

namespace kt_testing {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The Xvfb program on the PATH.
  static std::optional<std::string> Program();
  static bool Installed();

  // Starts the server and waits until it accepts clients; false when no display could be had.
  bool Start();
  // Ends the server: SIGTERM, then SIGKILL when it has not ended within a few seconds.
  void Stop();
  // ":N", valid after a successful Start.
  const std::string& DisplayName() const { return m_displayName; }
  pid_t Pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
  std::string m_displayName;
};

}  // namespace kt_testing
