#pragma once
// Before a daemon serves, it claims its locator file: the locator directory must be one the user
// can trust (the default "/tmp/quillon-<uid>/" is made with mode 0700 when missing), and a locator
// file already there must not name a port where something answers. A file whose port no longer
// answers was left by a daemon that crashed: it is replaced when the daemon publishes. A port that
// answers means the daemon already runs, and the claim fails so that no second one takes over.

#include <cstdint>
#include <optional>
#include <string>

namespace daemons {

struct LocatorClaim {
  bool claimed = false;
  // The locator file's path (valid when claimed).
  std::string path;
  // Why the claim failed, for the daemon's exit message.
  std::string error;
  // The port of a stale file that will be replaced.
  std::optional<std::uint16_t> stalePort;
};

LocatorClaim ClaimLocatorFile(const std::string& fileName);

// The line a daemon writes when its claim replaces a stale file, without the daemon's name;
// empty when the claim found none.
std::string StaleLocatorNotice(const LocatorClaim& claim);

// True when a TCP connect to 127.0.0.1 on the port succeeds.
bool PortAnswers(std::uint16_t port);

}  // namespace daemons
