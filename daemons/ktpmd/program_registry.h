#pragma once
// The programs registered for events (procedure 3), one registration per connection, kept until
// that connection closes. A second registration on the same connection replaces the first; the
// event port can be changed afterwards (procedure 4).

#include <cstdint>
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
};

class ProgramRegistry {
 public:
  void Register(daemons::ConnectionId connection, Registration registration);
  // False when the connection has registered nothing.
  bool SetEventPort(daemons::ConnectionId connection, std::uint16_t port);
  void Forget(daemons::ConnectionId connection);
  // The registrations of a program number, in order of their connections.
  std::vector<Registration> OfProgram(std::int32_t programNumber) const;
  std::size_t Size() const { return m_registrations.size(); }

 private:
  std::map<daemons::ConnectionId, Registration> m_registrations;
};

}  // namespace ktpmd
