// ktnmd: the substitute network-manager daemon.

#include <chrono>
#include <string>

#include "daemons/ktnmd/ktnmd_options.h"
#include "daemons/ktnmd/nm_procedures.h"
#include "daemons/ktnmd/nm_store.h"
#include "daemons/ktnmd/seed_import.h"
#include "daemons/server/daemon_server.h"
#include "daemons/server/serving_sequence.h"

namespace {

// A program that reads its settings one after another sends each as soon as the last reply
// comes, well within this: its reads share one transaction instead of each taking the store's
// locks afresh. A loop quiet for longer ends it.
constexpr std::chrono::milliseconds kQuietBeforeEndReads{1};

}  // namespace

int main(int argc, char** argv) {
  const ktnmd::ParsedOptions parsed = ktnmd::ParseNmdOptions(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  const ktnmd::NmdOptions& options = *parsed.options;
  const daemons::ServingSequence serving("ktnmd", "ktnmd.dat");

  std::string error;
  std::unique_ptr<ktnmd::NmStore> store = ktnmd::NmStore::Open(options.storePath, &error);
  if (!store) return serving.Fail(error);
  if (!options.importPath.empty()) {
    if (!ktnmd::ImportSeedFile(*store, options.importPath, &error)) return serving.Fail(error);
    serving.Log("imported " + options.importPath);
    if (options.importOnly) return 0;
  }

  daemons::ProcedureDispatcher dispatcher;
  ktnmd::AddNmProcedures(dispatcher, *store, options.installDirectory, options.helpDirectory);
  daemons::DaemonServer server(dispatcher);
  server.SetIdleCallback([&store] { store->EndReads(); }, kQuietBeforeEndReads);
  // A request waiting for a lock that another process holds must not hold up a stop; a setting
  // write waits without holding up the other clients (it is tried again, see AddNmProcedures).
  store->SetBusyWaitStop([&server] { return server.StopRequested(); });
  store->SetWritesWaitForLocks(false);
  return serving.Serve(server, options.port, [&store] { store->EndReads(); });
}
