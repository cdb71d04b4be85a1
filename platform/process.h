#pragma once
// Starting programs from a command line, without a shell.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Splits a command line by the original platform's rules: blanks and tabs separate words, double
// quotes group (and are removed), a backslash before a double quote makes it literal; nothing is
// expanded.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Error results of StartProcess below 32, as the original platform gives them.
constexpr int kStartFileNotFound = 2;
constexpr int kStartPathNotFound = 3;
constexpr int kStartAccessDenied = 5;
constexpr int kStartBadFormat = 11;

struct StartedProcess {
  int result = 0;  // 32 or more on success, else one of the error results above
  int error = 0;   // the errno value of a failed start, 0 on success
  pid_t pid = -1;  // the new process, -1 on failure
};

// Splits the command line and starts it with posix_spawnp. The child gets standard input, output
// and error and no other descriptor of this program. It is not waited for here, but reaped as soon
// as it ends, so that none stays a zombie; only that child is waited for, never any other child
// of the program (the GUI toolkit reaps its own). A caller that polls the child with waitpid may
// therefore find it gone (ECHILD): it has ended.
StartedProcess StartProcess(const std::string& commandLine);

// Whether a started child has ended; reaps it when it has. A child already reaped counts as ended.
bool ChildHasEnded(pid_t pid);

// The processors this process may run on (at least 1).
std::size_t UsableProcessors();

// This program's process id.
pid_t OwnProcessId();

// Marks a descriptor close-on-exec, so that no started program inherits it (the descriptors of
// libraries that open their own, such as an X connection); false when it cannot.
bool KeepFromStartedPrograms(int descriptor);

}  // namespace platform
