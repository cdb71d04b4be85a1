// ktnmd: the substitute network-manager daemon.

#include <chrono>
#include <cstdio>
#include <string>

#include "daemons/ktnmd/ktnmd_options.h"
#include "daemons/ktnmd/nm_procedures.h"
#include "daemons/ktnmd/nm_store.h"
#include "daemons/ktnmd/seed_import.h"
#include "daemons/server/daemon_locator_file.h"
#include "daemons/server/daemon_server.h"
#include "daemons/server/descriptor_limit.h"
#include "daemons/server/locator_claim.h"

namespace {

constexpr const char* kLocatorFileName = "ktnmd.dat";
// A program that reads its settings one after another sends each as soon as the last reply
// comes, well within this: its reads share one transaction instead of each taking the store's
// locks afresh. A loop quiet for longer ends it.
constexpr std::chrono::milliseconds kQuietBeforeEndReads{1};

int Fail(const std::string& message) {
  std::fprintf(stderr, "ktnmd: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const ktnmd::ParsedOptions parsed = ktnmd::ParseNmdOptions(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  // Before anything is opened: the connection limit follows the descriptor limit.
  daemons::RaiseDescriptorLimit();
  const ktnmd::NmdOptions& options = *parsed.options;

  std::string error;
  std::unique_ptr<ktnmd::NmStore> store = ktnmd::NmStore::Open(options.storePath, &error);
  if (!store) return Fail(error);
  if (!options.importPath.empty()) {
    if (!ktnmd::ImportSeedFile(*store, options.importPath, &error)) return Fail(error);
    std::fprintf(stderr, "ktnmd: imported %s\n", options.importPath.c_str());
    if (options.importOnly) return 0;
  }

  daemons::ProcedureDispatcher dispatcher;
  ktnmd::AddNmProcedures(dispatcher, *store, options.installDirectory);
  daemons::DaemonServer server(dispatcher);
  server.SetIdleCallback([&store] { store->EndReads(); }, kQuietBeforeEndReads);
  // A request waiting for a lock that another process holds must not hold up a stop.
  store->SetBusyWaitStop([&server] { return server.StopRequested(); });
  server.SetNoticeCallback(
      [](const std::string& text) { std::fprintf(stderr, "ktnmd: %s\n", text.c_str()); });
  // Before listening: a stale file's port may be the one this daemon is about to get.
  const daemons::LocatorClaim claim = daemons::ClaimLocatorFile(kLocatorFileName);
  if (!claim.claimed) return Fail(claim.error + "; not started");
  if (const std::string notice = daemons::StaleLocatorNotice(claim); !notice.empty())
    std::fprintf(stderr, "ktnmd: %s\n", notice.c_str());
  if (!server.Listen(options.port, &error)) return Fail("cannot listen: " + error);
  if (!server.RouteTerminationSignals(&error)) return Fail(error);
  daemons::PublishedLocatorFile locator;
  if (!locator.Publish(claim.path, server.Port(), &error)) return Fail(error);
  std::fprintf(stderr, "ktnmd: serving on 127.0.0.1:%u (%s)\n", unsigned{server.Port()},
               locator.Path().c_str());

  const int signalNumber = server.Run();
  store->EndReads();
  locator.Withdraw();
  std::fprintf(stderr, "ktnmd: stopped%s\n", signalNumber != 0 ? " by signal" : "");
  return 0;
}
