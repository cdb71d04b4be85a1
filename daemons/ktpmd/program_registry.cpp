/*
 * Keeps registrations in two places: m_registrations for live connections and m_restored for those
 * taken over from a former daemon. Both draw sequence numbers from one counter, by which Lasting
 * merges them by age. Methods that alter either one finish with Changed, which hands the registry
 * to the callback.
 */
#include "daemons/ktpmd/program_registry.h"

#include <algorithm>

#include "platform/process_identity.h"

namespace ktpmd {

// A process counts as running only if its start time matches too, so a reused process id does not
// keep an old registration alive.
ProgramRegistry::ProgramRegistry()
    : m_alive([](pid_t process, std::uint64_t start) {
        return platform::ProcessStartTime(process) == start;
      }) {}

void ProgramRegistry::Register(daemons::ConnectionId connection, Registration registration) {
  DropRestoredWithPort(registration.eventPort);
  // The whole entry is replaced, so after a second registration the process is unknown again until
  // SetProcesses supplies it.
  m_registrations[connection] = Entry{std::move(registration), m_nextSequence++};
  Changed();
}

void ProgramRegistry::SetProcesses(const std::vector<ProcessOfConnection>& processes) {
  bool changed = false;
  for (const ProcessOfConnection& known : processes) {
    const auto found = m_registrations.find(known.connection);
    if (found == m_registrations.end()) continue;
    found->second.registration.process = known.process;
    found->second.registration.processStart = known.start;
    changed = true;
  }
  if (changed) Changed();
}

bool ProgramRegistry::SetEventPort(daemons::ConnectionId connection, std::uint16_t port) {
  const auto found = m_registrations.find(connection);
  if (found == m_registrations.end()) return false;
  DropRestoredWithPort(port);
  found->second.registration.eventPort = port;
  // A new port makes the entry the newest. If entries 1 and 2 exist and the first changes its
  // port, it becomes 3 and Lasting lists it after 2.
  found->second.sequence = m_nextSequence++;
  Changed();
  return true;
}

void ProgramRegistry::Forget(daemons::ConnectionId connection) {
  if (m_registrations.erase(connection) != 0) Changed();
}

std::vector<Registration> ProgramRegistry::OfProgram(std::int32_t programNumber) const {
  std::vector<Registration> found;
  for (const Entry& entry : m_restored) {
    if (entry.registration.programNumber == programNumber) found.push_back(entry.registration);
  }
  for (const auto& [connection, entry] : m_registrations) {
    if (entry.registration.programNumber == programNumber) found.push_back(entry.registration);
  }
  return found;
}

void ProgramRegistry::Restore(const std::vector<Registration>& registrations) {
  for (const Registration& registration : registrations) {
    // The id is tested first, since 0 stands for an unknown process.
    if (registration.process <= 0 || !m_alive(registration.process, registration.processStart))
      continue;
    // The input runs from oldest to newest, so dropping the earlier holder of a port leaves the
    // newer one.
    DropRestoredWithPort(registration.eventPort);
    m_restored.push_back(Entry{registration, m_nextSequence++});
  }
  Changed();
}

void ProgramRegistry::DropEndedProcesses() {
  // Only restored entries are checked here; those of live connections go through Forget.
  const auto ended = std::erase_if(m_restored, [this](const Entry& e) {
    return !m_alive(e.registration.process, e.registration.processStart);
  });
  if (ended != 0) Changed();
}

std::vector<Registration> ProgramRegistry::Lasting() const {
  // The pointers lead into the two containers, which do not change during this call, so sorting
  // copies no registrations.
  std::vector<const Entry*> entries;
  for (const Entry& entry : m_restored) entries.push_back(&entry);
  for (const auto& [connection, entry] : m_registrations) {
    if (entry.registration.process > 0) entries.push_back(&entry);
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry* a, const Entry* b) { return a->sequence < b->sequence; });
  std::vector<Registration> lasting;
  for (const Entry* entry : entries) lasting.push_back(entry->registration);
  return lasting;
}

// Does not report the change itself: its callers call Changed once their own update is complete.
void ProgramRegistry::DropRestoredWithPort(std::uint16_t port) {
  std::erase_if(m_restored, [port](const Entry& e) { return e.registration.eventPort == port; });
}

void ProgramRegistry::Changed() {
  if (m_onChange) m_onChange(*this);
}

}  // namespace ktpmd
