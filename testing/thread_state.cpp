#include "testing/thread_state.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kt_testing {
namespace {

std::string TaskFile(pid_t threadId, const char* name) {
  std::ifstream file("/proc/self/task/" + std::to_string(threadId) + "/" + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool IsPollCall(long number) {
  const long waits[] = {
#ifdef SYS_poll
      SYS_poll,
#endif
#ifdef SYS_select
      SYS_select,
#endif
#ifdef SYS_epoll_wait
      SYS_epoll_wait,
#endif
      SYS_ppoll,      SYS_pselect6, SYS_epoll_pwait,
  };
  for (long wait : waits)
    if (number == wait) return true;
  return false;
}

}  // namespace

pid_t CurrentThreadId() {
  return static_cast<pid_t>(::syscall(SYS_gettid));
}

bool SleepsInPoll(pid_t threadId) {
  // The state follows the command name, which is in parentheses and may itself hold blanks.
  const std::string stat = TaskFile(threadId, "stat");
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size() || stat[nameEnd + 2] != 'S')
    return false;
  // The number of the system call it is in; "running" or -1 when it is in none.
  std::istringstream call(TaskFile(threadId, "syscall"));
  long number = -1;
  return static_cast<bool>(call >> number) && IsPollCall(number);
}

}  // namespace kt_testing
