#include "platform/process_identity.h"

#include <cstdlib>
#include <string>

#include "platform/regular_file.h"

namespace platform {

std::optional<std::uint64_t> ProcessStartTime(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  std::string stat;
  if (!ReadRegularFile("/proc/" + std::to_string(pid) + "/stat", 4096, stat).Opened())
    return std::nullopt;
  // "pid (command) state ppid ...": the command may hold blanks and parentheses, so the fields
  // are counted from the last ')'. The state is field 3, the start time field 22.
  const auto close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return std::nullopt;
  const char state = stat[close + 2];
  if (state == 'Z' || state == 'X' || state == 'x') return std::nullopt;
  std::size_t at = close + 2;
  for (int field = 3; field < 22; ++field) {
    at = stat.find(' ', at);
    if (at == std::string::npos) return std::nullopt;
    ++at;
  }
  char* end = nullptr;
  const unsigned long long start = std::strtoull(stat.c_str() + at, &end, 10);
  if (end == stat.c_str() + at) return std::nullopt;
  return start;
}

}  // namespace platform
