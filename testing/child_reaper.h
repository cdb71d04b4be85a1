#pragma once
// Makes the test process the reaper of every process its children leave behind (the telnet a
// launcher starts outlives the launcher), so that a test can wait for all of them to end.

#include <chrono>

namespace kt_testing {

// Marks the calling process as a child subreaper; orphaned descendants become its children.
bool AdoptOrphans();

// Waits up to `limit` until every child has ended and reaps them. Children still running then are
// killed (SIGKILL) and reaped; false in that case.
bool ReapChildren(std::chrono::milliseconds limit);

}  // namespace kt_testing
