#include "daemons/server/serving_sequence.h"

#include <cstdio>
#include <utility>

#include "daemons/server/daemon_locator_file.h"
#include "daemons/server/locator_claim.h"
#include "platform/descriptor_limit.h"

namespace daemons {

ServingSequence::ServingSequence(std::string daemonName, std::string locatorFileName)
    : m_daemonName(std::move(daemonName)), m_locatorFileName(std::move(locatorFileName)) {
  // The connection limit follows the descriptor limit that Listen finds.
  platform::RaiseDescriptorLimit();
}

int ServingSequence::Serve(
    DaemonServer& server, std::uint16_t port, const std::function<void()>& beforeWithdraw,
    const std::function<void(const std::string& locatorPath)>& beforePublish) const {
  server.SetNoticeCallback([this](const std::string& text) { Log(text); });
  const LocatorClaim claim = ClaimLocatorFile(m_locatorFileName);
  if (!claim.claimed) return Fail(claim.error + "; not started");
  if (const std::string notice = StaleLocatorNotice(claim); !notice.empty()) Log(notice);

  std::string error;
  if (!server.Listen(port, &error)) return Fail("cannot listen: " + error);
  if (!server.RouteTerminationSignals(&error)) return Fail(error);
  if (beforePublish) beforePublish(claim.path);
  PublishedLocatorFile locator;
  if (!locator.Publish(claim.path, server.Port(), &error)) return Fail(error);
  Log("serving on 127.0.0.1:" + std::to_string(server.Port()) + " (" + locator.Path() + ")");

  const int signalNumber = server.Run();
  if (beforeWithdraw) beforeWithdraw();
  locator.Withdraw();
  Log(signalNumber != 0 ? "stopped by signal" : "stopped");
  return 0;
}

void ServingSequence::Log(const std::string& text) const {
  std::fprintf(stderr, "%s: %s\n", m_daemonName.c_str(), text.c_str());
}

int ServingSequence::Fail(const std::string& reason) const {
  Log(reason);
  return 1;
}

}  // namespace daemons
