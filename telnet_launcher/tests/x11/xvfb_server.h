#pragma once
// A private X server for one test: Xvfb on the first free display from :91 up, listening on its
// local socket only and never resetting when its last client leaves; ended (and waited for)
// when the object goes.

#include <sys/types.h>

#include <string>

namespace launcher_testing {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // True when an Xvfb program is on the PATH.
  static bool Installed();

  // Starts the server and waits until it accepts clients; false when no display could be had.
  bool Start();
  // ":N", valid after a successful Start.
  const std::string& DisplayName() const { return m_displayName; }

 private:
  pid_t m_pid = -1;
  std::string m_displayName;
};

}  // namespace launcher_testing
