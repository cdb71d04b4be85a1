// One client connection's byte stream as the daemons take it: cut at the input's places into the
// pieces that reads would give, framed by the server's RequestFrameReader, every complete body
// answered by ktpmd's procedures. The bodies must be exactly the frames that a plain reading of
// the stream finds, in order, up to a length beyond the limit (which breaks the stream for good);
// every reply must hold a result code, fit in one frame and never be an internal failure.
//
// Event ports that registrations name are pointed at a UDP socket of the target's own, so that
// the events that kPmSendEvent sends reach no other program; every datagram must fit the limit.
//
// Input: byte 0 gives how many cuts follow (its low 3 bits), then one byte each (a fraction of
// the stream); the rest is the stream.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "daemons/ktpmd/event_sender.h"
#include "daemons/ktpmd/pm_procedures.h"
#include "daemons/server/procedure_dispatcher.h"
#include "daemons/server/request_frame_reader.h"
#include "fuzz/fuzz_check.h"
#include "protocol/pm_events.h"
#include "protocol/pm_protocol.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr daemons::ConnectionId kConnection = 1;

using fuzz::Check;

std::uint32_t BigEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

struct Daemon {
  ktpmd::PmState state;
  daemons::ProcedureDispatcher dispatcher;
  int eventSocket = -1;
  std::uint16_t eventPort = 0;
};

Daemon& TheDaemon() {
  static Daemon* daemon = [] {
    auto* d = new Daemon;
    ktpmd::AddPmProcedures(d->dispatcher, d->state);
    d->eventSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    Check(d->eventSocket >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(::bind(d->eventSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    socklen_t length = sizeof address;
    Check(::getsockname(d->eventSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    d->eventPort = ntohs(address.sin_port);
    return d;
  }();
  return *daemon;
}

// The frames a plain reading finds: lengths and bodies back to back, until a length beyond the
// limit or the end of the stream.
std::vector<Bytes> ModelFrames(const Bytes& stream, bool& broken) {
  std::vector<Bytes> frames;
  broken = false;
  std::size_t at = 0;
  while (stream.size() - at >= 4) {
    const std::uint32_t length = BigEndian(stream.data() + at);
    if (length > daemons::kFrameLengthLimit) {
      broken = true;
      break;
    }
    if (stream.size() - at - 4 < length) break;
    frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
    at += 4 + length;
  }
  return frames;
}

// Registrations (kPmRegister) and port changes (kPmProcedure4) name the event port in their first
// argument.
void PointEventsAtUs(Bytes& body, std::uint16_t port) {
  if (body.size() < 8) return;
  const auto procedure = static_cast<std::int32_t>(BigEndian(body.data()));
  if (procedure != kPmRegister && procedure != kPmProcedure4) return;
  body[4] = body[5] = 0;
  body[6] = static_cast<unsigned char>(port >> 8);
  body[7] = static_cast<unsigned char>(port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t cutCount = data[0] & 7u;
  if (size < 1 + cutCount) return 0;
  const Bytes stream(data + 1 + cutCount, data + size);
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < cutCount; ++i) cuts.push_back(data[1 + i] * stream.size() / 255);
  cuts.push_back(stream.size());
  std::sort(cuts.begin(), cuts.end());

  Daemon& daemon = TheDaemon();
  daemons::RequestFrameReader frames;
  std::vector<Bytes> bodies;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    // Each piece in a block of its own size, as a read hands it over.
    const Bytes piece(stream.begin() + static_cast<std::ptrdiff_t>(from),
                      stream.begin() + static_cast<std::ptrdiff_t>(cut));
    from = cut;
    frames.Append(piece.data(), piece.size());
    while (std::optional<Bytes> body = frames.Next()) {
      bodies.push_back(*body);
      Bytes request = *body;
      PointEventsAtUs(request, daemon.eventPort);
      const Bytes reply = daemon.dispatcher.Dispatch(kConnection, request);
      Check(reply.size() >= 4 && reply.size() <= daemons::kFrameLengthLimit);
      Check(static_cast<std::int32_t>(BigEndian(reply.data())) != daemons::kResultInternalFailure);
    }
    if (frames.Broken()) break;
  }
  bool broken = false;
  Check(bodies == ModelFrames(stream, broken));
  Check(frames.Broken() == broken);

  unsigned char datagram[65536];
  for (ssize_t got; (got = ::recv(daemon.eventSocket, datagram, sizeof datagram, 0)) >= 0;)
    Check(static_cast<std::size_t>(got) <= kEventDatagramLimit);
  // The connection ends with the input, and its registration with it, as the server does it.
  daemon.state.registry.Forget(kConnection);
  return 0;
}
