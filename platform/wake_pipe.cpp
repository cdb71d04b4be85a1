/*
 * Wakes a waiting loop by putting a byte into a pipe, and turns SIGTERM and SIGINT into such a
 * wake-up. Handler and loop share two globals: the write end to wake and the number of the last
 * signal. RouteTerminationSignals fills in the first, TakeTerminationSignal empties the second,
 * and RestoreTerminationSignals must run before the routed pipe is closed, which the destructor
 * sees to.
 */
#include "platform/wake_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// -1 while no pipe is routed; the handler then only records the signal.
std::atomic<int> gSignalWakeFd{-1};
volatile sig_atomic_t gTerminationSignal = 0;

void OnTerminationSignal(int signalNumber) {
  // The write below may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  // Recorded before the write, so that a loop woken by the byte finds the number already there.
  gTerminationSignal = signalNumber;
  const int fd = gSignalWakeFd.load();
  if (fd >= 0) {
    const char byte = 's';
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT};

}  // namespace

WakePipe::WakePipe() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    m_readFd = fds[0];
    m_writeFd = fds[1];
  }
}

WakePipe::~WakePipe() {
  // Runs before the closes, so that the handler cannot write to a closed or reused descriptor. The
  // second test matters for a pipe that was never opened: its -1 equals the unrouted value.
  if (gSignalWakeFd.load() == m_writeFd && m_writeFd >= 0) RestoreTerminationSignals();
  if (m_readFd >= 0) close(m_readFd);
  if (m_writeFd >= 0) close(m_writeFd);
}

void WakePipe::Wake() const {
  if (m_writeFd < 0) return;
  const char byte = 'w';
  [[maybe_unused]] const ssize_t written = write(m_writeFd, &byte, 1);
}

void WakePipe::Drain() const {
  char bytes[64];
  // Ends when the empty non-blocking pipe makes read return -1: 150 waiting bytes take reads of
  // 64, 64 and 22, then one that fails.
  while (m_readFd >= 0 && read(m_readFd, bytes, sizeof bytes) > 0) {
  }
}

bool RouteTerminationSignals(const WakePipe& pipe, std::string* error) {
  if (!pipe.Valid()) {
    if (error) *error = "no wake pipe";
    return false;
  }
  // Set before the handlers go in, so that the very first signal already finds the pipe.
  gSignalWakeFd.store(pipe.WriteFd());
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : kTerminationSignals) {
    if (sigaction(signalNumber, &action, nullptr) != 0) {
      if (error) *error = std::string("sigaction: ") + std::strerror(errno);
      return false;
    }
  }
  return true;
}

void CatchTerminationSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : kTerminationSignals) sigaction(signalNumber, &action, nullptr);
}

void RestoreTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kTerminationSignals) sigaction(signalNumber, &action, nullptr);
  gSignalWakeFd.store(-1);
}

int TakeTerminationSignal() {
  // Holds one number only: a second signal that comes before the first is taken replaces it.
  const int signalNumber = gTerminationSignal;
  gTerminationSignal = 0;
  return signalNumber;
}

bool TerminationSignalPending() {
  return gTerminationSignal != 0;
}

}  // namespace platform
