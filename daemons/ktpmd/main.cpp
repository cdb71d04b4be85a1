// ktpmd: the substitute process-manager daemon.

#include <string>

#include "daemons/ktpmd/ktpmd_options.h"
#include "daemons/ktpmd/pm_procedures.h"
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
  // A registration lasts as long as the connection that made it.
  server.SetConnectionClosedCallback(
      [&state](daemons::ConnectionId connection) { state.registry.Forget(connection); });
  return serving.Serve(server, options.port);
}
