#pragma once
// Helper processes of tests (an X server, a window manager) that cannot outlive the test: the
// kernel sends them SIGTERM when the thread that started them ends, even when the test crashes or
// is killed. Their output goes to /dev/null.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kt_testing {

// Starts words[0] (a path) with the arguments that follow; -1 when fork fails. `inheritedFd`, when
// not -1, is left open in the child.
pid_t SpawnTiedChild(std::vector<std::string> words, int inheritedFd = -1);

// Waits up to `limit` for the child to end; true when it was reaped.
bool ReapChild(pid_t pid, std::chrono::milliseconds limit);

// SIGTERM, then SIGKILL when it has not ended within a few seconds; reaped either way.
void EndAndReap(pid_t pid);

// The program's path on the PATH; empty when it is not there.
std::string FindOnPath(const std::string& program);

}  // namespace kt_testing
