#pragma once
// The steps every daemon takes around its procedures, in one order: the descriptor limit raised
// before anything is opened; then the locator file claimed before listening (a stale file's port
// may be the one the daemon is about to get), the listening socket, SIGTERM and SIGINT routed to
// the loop, the locator file published, the loop served, and the locator file withdrawn on the
// way out. Every line goes to stderr as "<daemon>: <text>", the server's notices too.
//
// A daemon constructs its ServingSequence first (that raises the limit), opens its own files and
// adds its procedures, then hands its server to Serve, which returns the exit status.

#include <cstdint>
#include <functional>
#include <string>

#include "daemons/server/daemon_server.h"

namespace daemons {

class ServingSequence {
 public:
  // The daemon's name prefixes its lines; its locator file is "<locatorFileName>" in the locator
  // directory.
  ServingSequence(std::string daemonName, std::string locatorFileName);

  // Claims the locator file, listens on 127.0.0.1:port (0 for any), routes the termination
  // signals, publishes the file and serves until Stop or a signal. `beforeWithdraw` runs once the
  // loop has ended, while the locator file still names this daemon (a store ends its reads);
  // `beforePublish` once the daemon listens, before its locator file names it, with that file's
  // path (a daemon keeps files of its own beside it). 0 after an orderly stop, 1 when a step
  // before serving failed.
  int Serve(DaemonServer& server, std::uint16_t port,
            const std::function<void()>& beforeWithdraw = {},
            const std::function<void(const std::string& locatorPath)>& beforePublish = {}) const;

  // "<daemon>: <text>" on stderr.
  void Log(const std::string& text) const;
  // Logs the reason and gives the exit status of a daemon that cannot start.
  int Fail(const std::string& reason) const;

 private:
  std::string m_daemonName;
  std::string m_locatorFileName;
};

}  // namespace daemons
