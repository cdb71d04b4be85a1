#include "platform/socket_readiness.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform {

namespace {

constexpr short kHangUpEvents = POLLERR | POLLHUP | POLLNVAL;

}  // namespace

SocketReadiness SelectReadiness(unsigned events, bool stream) {
  SocketReadiness readiness;
  readiness.requested = events & kSocketAllEvents;
  readiness.armed = readiness.requested;
  readiness.stream = stream;
  return readiness;
}

bool RearmReadiness(SocketReadiness& readiness, unsigned event) {
  unsigned rearm = event & readiness.requested & (kSocketReadable | kSocketWritable);
  if (readiness.closedReported) rearm &= ~kSocketReadable;
  if ((readiness.armed & rearm) == rearm) return false;
  readiness.armed |= rearm;
  return true;
}

short PollEventsFor(const SocketReadiness& readiness) {
  short events = 0;
  if (readiness.armed & kSocketReadable) events |= POLLIN;
  if (readiness.armed & kSocketWritable) events |= POLLOUT;
  // With readable requested, the end of a stream shows as input once the program has read what
  // came before it; watching for it sooner would report it while data is still unread.
  if ((readiness.armed & kSocketClosed) && !(readiness.requested & kSocketReadable) &&
      readiness.stream) {
    events |= POLLRDHUP;
  }
  return events;
}

short PolledEvents(const SocketReadiness& readiness) {
  const short events = PollEventsFor(readiness);
  return readiness.stream && (events & POLLIN) ? static_cast<short>(events | POLLRDHUP) : events;
}

bool NeedsPeek(const SocketReadiness& readiness, short revents) {
  return readiness.stream && (revents & POLLIN);
}

std::vector<ReadinessNotice> TakeReadiness(SocketReadiness& readiness, short revents,
                                           StreamPeek peek, int error) {
  std::vector<ReadinessNotice> notices;
  const bool hungUp = (revents & kHangUpEvents) || peek == StreamPeek::kFailed;
  const bool ended =
      readiness.stream && (peek == StreamPeek::kEndOfStream || (revents & POLLRDHUP));
  const bool dataWaiting =
      (revents & POLLIN) &&
      !(readiness.stream && (peek == StreamPeek::kEndOfStream || peek == StreamPeek::kFailed));

  // A reported read not yet acted on holds the end back: what came before it is read first.
  const bool readAwaited =
      (readiness.requested & kSocketReadable) && !(readiness.armed & kSocketReadable);

  if ((readiness.armed & kSocketReadable) && dataWaiting) {
    notices.push_back({kSocketReadable, 0});
    readiness.armed &= ~kSocketReadable;
  } else if ((hungUp || ended) && !readAwaited) {
    if (readiness.armed & kSocketClosed) {
      notices.push_back({kSocketClosed, error});
      readiness.armed &= ~(kSocketClosed | kSocketReadable);
      readiness.closedReported = true;
    } else if (readiness.armed & kSocketReadable) {
      // No closed wanted: the program learns of the end from its read.
      notices.push_back({kSocketReadable, 0});
      readiness.armed &= ~kSocketReadable;
    }
  }
  if ((readiness.armed & kSocketWritable) && (revents & (POLLOUT | kHangUpEvents))) {
    notices.push_back({kSocketWritable, 0});
    readiness.armed &= ~kSocketWritable;
  }
  return notices;
}

bool MakeNonBlocking(int socket) {
  const int flags = socket < 0 ? -1 : fcntl(socket, F_GETFL);
  if (flags < 0) return false;
  return (flags & O_NONBLOCK) != 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool IsStreamSocket(int socket) {
  int type = 0;
  socklen_t length = sizeof type;
  return getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

std::vector<ReadinessNotice> ObserveSocket(int socket, SocketReadiness& readiness, short polled,
                                           short revents) {
  StreamPeek peek = StreamPeek::kNotPeeked;
  int error = 0;
  // Input with neither the end nor a hang-up beside it, where the poll would have shown them.
  const bool onlyData =
      (polled & POLLRDHUP) && (revents & POLLIN) && !(revents & (POLLRDHUP | kHangUpEvents));
  // POLLRDHUP asked only to spare the peek must not count as the end before the data is read: it
  // stands for input, which the peek tells apart.
  if (!(PollEventsFor(readiness) & POLLRDHUP) && (revents & POLLRDHUP))
    revents = static_cast<short>((revents & ~POLLRDHUP) | POLLIN);
  if (NeedsPeek(readiness, revents) && onlyData) {
    peek = StreamPeek::kData;
  } else if (NeedsPeek(readiness, revents)) {
    char byte = 0;
    ssize_t peeked = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked > 0) {
      peek = StreamPeek::kData;
    } else if (peeked == 0) {
      peek = StreamPeek::kEndOfStream;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
      peek = StreamPeek::kData;  // let the program's own read find out
    } else {
      peek = StreamPeek::kFailed;
      error = errno;
    }
  }
  // Reading the pending error clears it, so only a closed notice, which carries it, takes it.
  if ((revents & (POLLERR | POLLHUP)) && (readiness.armed & kSocketClosed)) {
    int pending = 0;
    socklen_t length = sizeof pending;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &length) == 0 && pending != 0) {
      error = pending;
    }
  }
  return TakeReadiness(readiness, revents, peek, error);
}

}  // namespace platform
