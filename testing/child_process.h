#pragma once
// Real child processes for end-to-end tests: a program started with extra environment variables,
// its output captured, its end awaited with a bound. Nothing here runs through a shell.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kt_testing {

using Environment = std::map<std::string, std::string>;

struct ProgramResult {
  // The exit status, or 128 + the signal number when a signal ended the program; -1 when it did
  // not end within the bound (it is killed then).
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs argv[0] (a path) with the current environment plus `extra`, and waits for its end.
ProgramResult RunProgram(const std::vector<std::string>& argv, const Environment& extra,
                         std::chrono::milliseconds bound = std::chrono::seconds(20));

// A program that keeps running (a daemon, a listener, a program showing a window) while the test
// talks to it. Its stderr is appended to a file, so that a daemon started again keeps what it
// said before; its stdout, when a path is given, is written to a file afresh, and is the test's
// own otherwise.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Start(const std::vector<std::string>& argv, const Environment& extra,
             const std::string& stderrPath, const std::string& stdoutPath = {});
  bool Running() const { return m_pid > 0; }
  pid_t Pid() const { return m_pid; }
  bool Signal(int signalNumber) const;
  // As ProgramResult::exitStatus; -1 when the child has not ended within the bound.
  int Wait(std::chrono::milliseconds bound = std::chrono::seconds(10));

 private:
  pid_t m_pid = -1;
};

}  // namespace kt_testing
