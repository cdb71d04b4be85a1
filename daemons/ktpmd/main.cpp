// ktpmd: the substitute process-manager daemon.

#include <cstdio>
#include <string>

#include "daemons/ktpmd/ktpmd_options.h"
#include "daemons/ktpmd/pm_procedures.h"
#include "daemons/ktpmd/registry_file.h"
#include "daemons/server/daemon_locator_file.h"
#include "daemons/server/daemon_server.h"
#include "daemons/server/descriptor_limit.h"
#include "daemons/server/locator_claim.h"

namespace {

constexpr const char* kLocatorFileName = "ktpmd.dat";

int Fail(const std::string& message) {
  std::fprintf(stderr, "ktpmd: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const ktpmd::ParsedOptions parsed = ktpmd::ParsePmdOptions(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  // Before anything is opened: the connection limit follows the descriptor limit.
  daemons::RaiseDescriptorLimit();
  const ktpmd::PmdOptions& options = *parsed.options;

  ktpmd::PmState state;
  std::string error;
  if (!options.programsPath.empty() && !state.programs.Load(options.programsPath, &error))
    return Fail(error);
  if (!state.sender.IsOpen()) return Fail("cannot create the event socket");

  daemons::ProcedureDispatcher dispatcher;
  ktpmd::AddPmProcedures(dispatcher, state);
  daemons::DaemonServer server(dispatcher);
  server.SetNoticeCallback(
      [](const std::string& text) { std::fprintf(stderr, "ktpmd: %s\n", text.c_str()); });
  // A registration lasts as long as the connection that made it (or, restored from the registry
  // file, as long as its process).
  server.SetConnectionClosedCallback(
      [&state](daemons::ConnectionId connection) { state.registry.Forget(connection); });
  state.peerProcess = [&server](daemons::ConnectionId connection) {
    return server.PeerProcess(connection);
  };
  // Before listening: a stale file's port may be the one this daemon is about to get.
  const daemons::LocatorClaim claim = daemons::ClaimLocatorFile(kLocatorFileName);
  if (!claim.claimed) return Fail(claim.error + "; not started");
  if (const std::string notice = daemons::StaleLocatorNotice(claim); !notice.empty())
    std::fprintf(stderr, "ktpmd: %s\n", notice.c_str());
  if (!server.Listen(options.port, &error)) return Fail("cannot listen: " + error);
  if (!server.RouteTerminationSignals(&error)) return Fail(error);
  // The registrations of the daemon before this one, whose programs still wait for events; from
  // here on every change is written back. An orderly stop closes no connection through the
  // registry, so the file keeps them for the next start too.
  const std::string registryPath = ktpmd::RegistryFilePath(claim.path);
  state.registry.SetChangeCallback([registryPath](const ktpmd::ProgramRegistry& registry) {
    std::string writeError;
    if (!ktpmd::WriteRegistryFile(registryPath, registry.Lasting(), &writeError))
      std::fprintf(stderr, "ktpmd: %s\n", writeError.c_str());
  });
  std::string readError;
  state.registry.Restore(ktpmd::ReadRegistryFile(registryPath, &readError));
  if (!readError.empty())
    std::fprintf(stderr, "ktpmd: registry file refused: %s\n", readError.c_str());
  if (state.registry.Size() > 0)
    std::fprintf(stderr, "ktpmd: %zu registrations restored\n", state.registry.Size());
  daemons::PublishedLocatorFile locator;
  if (!locator.Publish(claim.path, server.Port(), &error)) return Fail(error);
  std::fprintf(stderr, "ktpmd: serving on 127.0.0.1:%u (%s)\n", unsigned{server.Port()},
               locator.Path().c_str());

  const int signalNumber = server.Run();
  locator.Withdraw();
  std::fprintf(stderr, "ktpmd: stopped%s\n", signalNumber != 0 ? " by signal" : "");
  return 0;
}
