#pragma once
// What a thread of this process is doing, as the kernel shows it in /proc: lets a test act just
// when another thread's wait has begun (a read that must reach a poll already under way, a
// message that must wake a wait) instead of guessing with a fixed pause.

#include <sys/types.h>

namespace kt_testing {

// The calling thread's id, to hand to the thread that watches it.
pid_t CurrentThreadId();

// True while the thread sleeps in a system call that waits for descriptors or a time (poll,
// ppoll, select, pselect, epoll_wait); false while it runs, waits for anything else or has ended.
bool SleepsInPoll(pid_t threadId);

}  // namespace kt_testing
