#include "daemons/server/locator_claim.h"

#include "daemons/server/daemon_locator_file.h"
#include "platform/environment.h"
#include "platform/locator_directory.h"
#include "platform/sockets.h"

namespace daemons {
namespace {

// The first number of an existing file, when it names a port.
std::optional<std::uint16_t> PortNamedBy(const std::string& path) {
  const std::optional<unsigned long> port = FirstNumberOf(path);
  if (!port || *port == 0 || *port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*port);
}

}  // namespace

bool PortAnswers(std::uint16_t port) {
  const int socket = platform::ConnectedLoopbackSocket(port);
  if (socket < 0) return false;
  platform::CloseBareSocket(socket);
  return true;
}

LocatorClaim ClaimLocatorFile(const std::string& fileName) {
  LocatorClaim claim;
  const std::string directory = platform::LocatorDirectory();
  std::string reason;
  // Only the default directory goes through the call that may create it; any other is just
  // checked.
  const bool usable = directory == platform::DefaultLocatorDirectory()
                          ? platform::MakeLocatorDirectory(directory, reason)
                          : platform::CheckLocatorDirectory(directory, reason);
  if (!usable) {
    claim.error = "unusable locator directory " + directory + ": " + reason;
    return claim;
  }
  claim.path = LocatorFilePath(fileName);
  if (const std::optional<std::uint16_t> port = PortNamedBy(claim.path)) {
    if (PortAnswers(*port)) {
      claim.error =
          "a daemon already answers on port " + std::to_string(*port) + " named by " + claim.path;
      return claim;
    }
    claim.stalePort = port;
  }
  claim.claimed = true;
  return claim;
}

std::string StaleLocatorNotice(const LocatorClaim& claim) {
  if (!claim.stalePort) return {};
  return "replacing the stale locator file " + claim.path + " (no daemon answers on port " +
         std::to_string(*claim.stalePort) + ")";
}

}  // namespace daemons
