#pragma once
// Puts the servers that a benchmark compares on one CPU together and the benchmark's own threads
// on the others. Left to the scheduler, one server may sit for a while on a CPU that another
// program keeps busy while the other has one to itself, and that, not the servers' work, would
// set their ratio; and client threads would share the servers' CPUs unevenly.

#include <sched.h>
#include <sys/types.h>

#include <initializer_list>
#include <optional>

namespace bench {

// The CPU the servers now share: the last one this thread may use. nullopt when it may use fewer
// than two (nothing is changed then) or when an affinity could not be set. Call it before the
// benchmark starts its threads: they inherit the calling thread's CPUs.
inline std::optional<int> SeparateServersFromClients(std::initializer_list<pid_t> servers) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
    return std::nullopt;
  int last = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) last = cpu;
  }
  cpu_set_t serverCpu;
  CPU_ZERO(&serverCpu);
  CPU_SET(last, &serverCpu);
  for (const pid_t server : servers) {
    if (sched_setaffinity(server, sizeof serverCpu, &serverCpu) != 0) return std::nullopt;
  }
  cpu_set_t others = allowed;
  CPU_CLR(last, &others);
  if (sched_setaffinity(0, sizeof others, &others) != 0) return std::nullopt;
  return last;
}

}  // namespace bench
