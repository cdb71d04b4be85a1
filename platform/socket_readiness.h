#pragma once
// The one-shot readiness rule of the message facilities, apart from any loop: which conditions of
// a socket are armed, which poll(2) events to watch for them, and which readiness messages a poll
// result gives. Both the poll and the Qt facility keep one SocketReadiness per watched socket.
//
// A condition, once reported, stays disarmed until the program acts on it: a read re-arms
// readable, a send that would block re-arms writable, and closed is reported once, ending read
// notifications with it. Data waiting in a stream is reported before its end: closed comes only
// when a read would give 0 bytes. Every poll result that is not empty disarms at least one
// condition, so a loop over these states never spins; a socket with no event to watch must not be
// polled at all (poll reports hang-ups even for an empty event set).

#include <poll.h>

#include <vector>

#include "platform/message_facility.h"

namespace platform {

constexpr unsigned kSocketAllEvents = kSocketReadable | kSocketWritable | kSocketClosed;

struct SocketReadiness {
  unsigned requested = 0;  // what the program asked for
  unsigned armed = 0;      // what may be reported next
  bool stream = true;      // closed is a stream condition; a datagram socket has no end
  bool closedReported = false;
};

// What a one-byte MSG_PEEK read of a stream found; kNotPeeked for datagram sockets, or when poll
// reported no input.
enum class StreamPeek { kNotPeeked, kData, kEndOfStream, kFailed };

struct ReadinessNotice {
  unsigned code = 0;  // kSocketReadable, kSocketWritable or kSocketClosed
  int error = 0;      // the socket error for closed, else 0
};

// Every requested condition armed afresh; unknown bits are ignored.
SocketReadiness SelectReadiness(unsigned events, bool stream);
// The program acted on `event`: re-arms it when it was requested (readable never after closed).
// True when something was re-armed.
bool RearmReadiness(SocketReadiness& readiness, unsigned event);
// The poll(2) events that the armed conditions need; 0 means "do not poll this socket".
short PollEventsFor(const SocketReadiness& readiness);
// What a facility asks poll(2) for: PollEventsFor's events, and for a stream that is watched for
// input, POLLRDHUP as well. Input reported without it is data (the stream has not ended), which
// needs no peek to tell it from the end.
short PolledEvents(const SocketReadiness& readiness);
// Whether a poll result needs a peek (a stream with input waiting) before TakeReadiness.
bool NeedsPeek(const SocketReadiness& readiness, short revents);
// The messages that a poll result gives, in order; disarms what it reports. `error` is the
// socket's pending error (or the failed peek's), carried by a closed notice.
std::vector<ReadinessNotice> TakeReadiness(SocketReadiness& readiness, short revents,
                                           StreamPeek peek, int error);

// Thin adapters over the system calls that the facilities share.
bool IsStreamSocket(int socket);
// What every selection does first: false when `socket` is no open descriptor; otherwise the socket
// is made non-blocking.
bool MakeNonBlocking(int socket);
// Peeks when needed, reads the pending error, and applies TakeReadiness to the result of a poll
// that asked for `polled` (PolledEvents of the readiness then).
std::vector<ReadinessNotice> ObserveSocket(int socket, SocketReadiness& readiness, short polled,
                                           short revents);
// The lParam of a readiness message.
inline LParam ReadinessLParam(const ReadinessNotice& notice) {
  return static_cast<LParam>(notice.code | ((static_cast<unsigned>(notice.error) & 0xFFFF) << 16));
}

}  // namespace platform
