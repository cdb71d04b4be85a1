#pragma once
// The programs registered for events (procedure 3). A registration made on a connection lasts
// until that connection closes; a second one on the same connection replaces the first; the event
// port can be changed afterwards (procedure 4).
//
// The registry outlives the daemon: every change is handed to the change callback (which writes
// the registry file), and a daemon started again restores what the last one held. A restored
// registration has no connection (its program still runs but never reconnects); it lasts while
// the process that made it runs, and until a newer registration takes its event port. Whether a
// process still runs is asked of the liveness check, with the process's id and start time.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "daemons/server/procedure_dispatcher.h"

namespace ktpmd {

struct Registration {
  std::int32_t programNumber = 0;
  std::string name;
  std::int32_t extra1 = 0;
  std::int32_t extra2 = 0;
  std::string platform;
  std::uint16_t eventPort = 0;
  // The registering process (from the connection's peer credentials) and when it started; 0 when
  // unknown, and such a registration is not kept past the daemon.
  pid_t process = 0;
  std::uint64_t processStart = 0;
};

class ProgramRegistry {
 public:
  using ChangeCallback = std::function<void(const ProgramRegistry&)>;
  using LivenessCheck = std::function<bool(pid_t process, std::uint64_t start)>;

  ProgramRegistry();

  void Register(daemons::ConnectionId connection, Registration registration);
  // False when the connection has registered nothing.
  bool SetEventPort(daemons::ConnectionId connection, std::uint16_t port);
  // The processes that made connections' registrations, once they are known (a connection that
  // has registered nothing is passed over): one change for all of them.
  struct ProcessOfConnection {
    daemons::ConnectionId connection;
    pid_t process;
    std::uint64_t start;
  };
  void SetProcesses(const std::vector<ProcessOfConnection>& processes);
  void Forget(daemons::ConnectionId connection);
  // The registrations of a program number: the restored ones, then those of live connections in
  // order of their connections.
  std::vector<Registration> OfProgram(std::int32_t programNumber) const;
  std::size_t Size() const { return m_registrations.size() + m_restored.size(); }

  // Takes a former daemon's registrations (oldest first): those whose process is gone are
  // dropped, and of two with one event port only the newer stays.
  void Restore(const std::vector<Registration>& registrations);
  // Drops the restored registrations whose process has ended since.
  void DropEndedProcesses();
  // Every registration that can outlive the daemon (its process known), oldest first.
  std::vector<Registration> Lasting() const;

  void SetChangeCallback(ChangeCallback callback) { m_onChange = std::move(callback); }
  void SetLivenessCheck(LivenessCheck check) { m_alive = std::move(check); }

 private:
  struct Entry {
    Registration registration;
    std::uint64_t sequence = 0;  // when it was made or last given a port
  };
  // A newer registration has taken the port: the restored one that had it goes.
  void DropRestoredWithPort(std::uint16_t port);
  void Changed();

  std::map<daemons::ConnectionId, Entry> m_registrations;
  std::vector<Entry> m_restored;
  std::uint64_t m_nextSequence = 1;
  ChangeCallback m_onChange;
  LivenessCheck m_alive;
};

}  // namespace ktpmd
