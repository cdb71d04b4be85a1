// ktpmd: the substitute process-manager daemon.

#include <string>
#include <vector>

#include "daemons/ktpmd/ktpmd_options.h"
#include "daemons/ktpmd/pm_procedures.h"
#include "daemons/ktpmd/registry_file.h"
#include "daemons/server/daemon_server.h"
#include "daemons/server/serving_sequence.h"

int main(int argc, char** argv) {
  const ktpmd::ParsedOptions parsed = ktpmd::ParsePmdOptions(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  const ktpmd::PmdOptions& options = *parsed.options;
  const daemons::ServingSequence serving("ktpmd", "ktpmd.dat");

  ktpmd::PmState state;
  std::string error;
  if (!options.programsPath.empty() && !state.programs.Load(options.programsPath, &error))
    return serving.Fail(error);
  if (!state.sender.IsOpen()) return serving.Fail("cannot create the event socket");

  daemons::ProcedureDispatcher dispatcher;
  ktpmd::AddPmProcedures(dispatcher, state);
  daemons::DaemonServer server(dispatcher);
  // A registration lasts as long as the connection that made it (or, restored from the registry
  // file, as long as its process).
  server.SetConnectionClosedCallback(
      [&state](daemons::ConnectionId connection) { state.registry.Forget(connection); });
  state.peerProcess = [&server](daemons::ConnectionId connection) {
    return server.PeerProcess(connection);
  };
  state.afterReplies = [&server](std::function<void()> task) {
    server.AfterReplies(std::move(task));
  };
  // The registrations of the daemon before this one, whose programs still wait for events; from
  // here on every change is written back. An orderly stop closes no connection through the
  // registry, so the file keeps them for the next start too.
  const auto restoreRegistrations = [&state, &serving](const std::string& locatorPath) {
    const std::string registryPath = ktpmd::RegistryFilePath(locatorPath);
    // Only a change to what outlives the daemon is written (each write waits for the disk): a
    // registration whose process is not known yet changes nothing there.
    state.registry.SetChangeCallback([registryPath, &serving, written = std::string()](
                                         const ktpmd::ProgramRegistry& registry) mutable {
      const std::vector<ktpmd::Registration> lasting = registry.Lasting();
      std::string text = ktpmd::RegistryFileText(lasting);
      if (text == written) return;
      std::string writeError;
      if (ktpmd::WriteRegistryFile(registryPath, lasting, &writeError)) {
        written = std::move(text);
      } else {
        serving.Log(writeError);
      }
    });
    std::string readError;
    state.registry.Restore(ktpmd::ReadRegistryFile(registryPath, &readError));
    if (!readError.empty()) serving.Log("registry file refused: " + readError);
    if (state.registry.Size() > 0)
      serving.Log(std::to_string(state.registry.Size()) + " registrations restored");
  };
  return serving.Serve(server, options.port, {}, restoreRegistrations);
}
