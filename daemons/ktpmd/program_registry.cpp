/*
 * Keeps registrations in a map keyed by connection, so replacing, changing and forgetting one are
 * lookups by key, while finding a program's registrations scans the whole map.
 */
#include "daemons/ktpmd/program_registry.h"

namespace ktpmd {

void ProgramRegistry::Register(daemons::ConnectionId connection, Registration registration) {
  m_registrations[connection] = std::move(registration);
}

bool ProgramRegistry::SetEventPort(daemons::ConnectionId connection, std::uint16_t port) {
  const auto found = m_registrations.find(connection);
  if (found == m_registrations.end()) return false;
  found->second.eventPort = port;
  return true;
}

// Does nothing for a connection that never registered, which matters because main calls it
// whenever a connection closes.
void ProgramRegistry::Forget(daemons::ConnectionId connection) {
  m_registrations.erase(connection);
}

std::vector<Registration> ProgramRegistry::OfProgram(std::int32_t programNumber) const {
  std::vector<Registration> found;
  for (const auto& [connection, registration] : m_registrations) {
    if (registration.programNumber == programNumber) found.push_back(registration);
  }
  return found;
}

}  // namespace ktpmd
