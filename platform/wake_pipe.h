#pragma once
// WakePipe wakes a poll(2) loop from another thread or from a signal handler: a non-blocking pipe
// whose read end the loop watches. Wake never blocks; a full pipe means the loop is awake anyway.
//
// Termination signals (SIGTERM, SIGINT) are routed to one pipe at a time: the handler records the
// signal and wakes that pipe, and the loop takes the signal in its own time.

#include <string>

namespace platform {

class WakePipe {
 public:
  WakePipe();
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  bool Valid() const { return m_readFd >= 0; }
  int ReadFd() const { return m_readFd; }
  int WriteFd() const { return m_writeFd; }
  // Async-signal-safe.
  void Wake() const;
  void Drain() const;

 private:
  int m_readFd = -1;
  int m_writeFd = -1;
};

// Installs the handlers; the pipe must stay until RestoreTerminationSignals.
bool RouteTerminationSignals(const WakePipe& pipe, std::string* error);
// For a program that waits in its message facility instead: `handler` (async-signal-safe) runs on
// each termination signal, until RestoreTerminationSignals.
void CatchTerminationSignals(void (*handler)(int));
void RestoreTerminationSignals();
// The signal number that arrived since the last call, or 0.
int TakeTerminationSignal();
// Whether one has arrived that the loop has not taken yet. Async-signal-safe.
bool TerminationSignalPending();

}  // namespace platform
