// The clients' reply path against a daemon that answers anything: a procedure function of either
// client makes its calls over a real connection on 127.0.0.1, and the peer answers with the
// input's bytes, cut into pieces at the input's places, each piece sent only once the client has
// read everything before it, so that every cut lands between two of RpcConnection's receive
// steps. When the bytes run out the peer ends its side, so every call ends. Lengths of 0 and
// beyond the limit, replies cut short, stray bytes between calls and any field contents meet the
// receive steps, CallAndCheck and the functions' reading of their results.
//
// The pieces are fed from the thread's own message loop (a socket pair whose readiness ticks a
// window of the target's), so a run is the same every time.
//
// Input: byte 0 chooses the procedure function, byte 1 a buffer capacity (1 to 64) and, in its
// low 3 bits, how many cut bytes follow (each a fraction of the stream); the rest is the stream.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/message_facility.h"
#include "platform/sockets.h"
#include "runtime/event_interfaces.h"
#include "runtime/nm_client.h"
#include "runtime/pm_client.h"
#include "testing/temp_directory.h"

namespace {

using Bytes = std::vector<unsigned char>;

using fuzz::Check;

class QuietNmErrors : public NmErrorHandler {
 public:
  void OnNmError(int) override {}
};

class QuietPmHandler : public DefaultPmEventHandler {
 public:
  void OnPmError(std::int32_t) override {}
};

struct Feeder {
  std::vector<Bytes> pieces;
  std::size_t next = 0;
  int peer = -1;
  int client = -1;
  bool active = false;
  int tickRead = -1;
  int tickWrite = -1;
};

Feeder g_feeder;

void Tick() {
  const char byte = 0;
  Check(::send(g_feeder.tickWrite, &byte, 1, MSG_NOSIGNAL) == 1);
}

std::size_t Unread(int socket) {
  int queued = 0;
  Check(::ioctl(socket, FIONREAD, &queued) == 0);
  return static_cast<std::size_t>(queued);
}

// One round of the loop: the next piece goes out once the client has read all before it; after
// the last one the peer ends its side.
platform::MessageResult FeederProcedure(platform::WindowHandle, platform::MessageId,
                                        platform::WParam, platform::LParam) {
  char ticks[64];
  platform::Recv(g_feeder.tickRead, ticks, sizeof ticks);
  if (!g_feeder.active) return 0;
  if (Unread(g_feeder.client) > 0) {
    Tick();
    return 0;
  }
  if (g_feeder.next < g_feeder.pieces.size()) {
    const Bytes& piece = g_feeder.pieces[g_feeder.next++];
    if (!piece.empty()) Check(::send(g_feeder.peer, piece.data(), piece.size(), MSG_NOSIGNAL) >= 0);
    Tick();
  } else {
    ::shutdown(g_feeder.peer, SHUT_WR);
    g_feeder.active = false;
  }
  return 0;
}

struct Daemon {
  kt_testing::TempDirectory directory;
  int listener = -1;
  std::uint16_t port = 0;
  QuietNmErrors nmErrors;
  QuietPmHandler pmHandler;
};

Daemon& TheDaemon() {
  static Daemon* daemon = [] {
    auto* d = new Daemon;
    d->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(::bind(d->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    Check(::listen(d->listener, 16) == 0);
    socklen_t length = sizeof address;
    Check(::getsockname(d->listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    d->port = ntohs(address.sin_port);
    for (const char* name : {"/ktnmd.dat", "/ktpmd.dat"}) {
      std::ofstream(d->directory.Path() + name) << d->port << "\n";
    }
    ::setenv("TEMP", d->directory.Path().c_str(), 1);
    NmSetErrorHandler(&d->nmErrors);
    SetRegisteredHandler(&d->pmHandler);

    int ticks[2];
    Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ticks) == 0);
    g_feeder.tickRead = ticks[0];
    g_feeder.tickWrite = ticks[1];
    platform::MessageFacility& facility = platform::Facility();
    Check(facility.RegisterClass("FuzzFeeder", FeederProcedure));
    const platform::WindowHandle window = facility.CreateWindow("FuzzFeeder");
    Check(facility.SelectSocketEvents(g_feeder.tickRead, window,
                                      platform::RegisterMessage("wm_FuzzTick"),
                                      platform::kSocketReadable));
    // The directory goes when the daemon does, at the program's end.
    std::atexit([] { delete &TheDaemon(); });
    return d;
  }();
  return *daemon;
}

// The client's end of the connection: the socket whose local port the connection reports.
int ClientSocket(std::uint16_t localPort) {
  static int cached = -1;
  const auto matches = [localPort](int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.sin_family == AF_INET && ntohs(address.sin_port) == localPort;
  };
  if (cached >= 0 && matches(cached)) return cached;
  for (int fd = 3; fd < 65536; ++fd) {
    if (fd != g_feeder.peer && matches(fd)) return cached = fd;
  }
  Check(false);
  return -1;
}

// Opens the client's connection afresh (a connection that the peer ended is never reopened by
// the library) and takes the peer's end of it.
bool Reconnect(RpcConnection& connection) {
  Daemon& daemon = TheDaemon();
  connection.Close();
  if (!connection.Open(daemon.port)) return false;
  // Connections that a client's start-up made before wait in the backlog: only this one counts.
  for (;;) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd =
        ::accept4(daemon.listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    Check(fd >= 0);
    if (ntohs(peer.sin_port) == connection.LocalPort()) {
      g_feeder.peer = fd;
      break;
    }
    ::close(fd);
  }
  g_feeder.client = ClientSocket(connection.LocalPort());
  return true;
}

void RunProcedure(unsigned choice, int capacity) {
  std::vector<char> buffer(static_cast<std::size_t>(capacity), '#');
  std::int32_t next = 0;
  char unit[kUnitNameCapacity];
  switch (choice % 15) {
    case 0:
      NmGetIntSetting("SNMP", "PollInterval", 60);
      break;
    case 1:
      NmGetStringSetting("KTAlarms", "KestrixFileName", "Kestrix", buffer.data(), capacity);
      break;
    case 2:
      NmQueryPath(4, "FradSNMP.htm", buffer.data(), capacity);
      Check(std::memchr(buffer.data(), '\0', buffer.size()) != nullptr);
      break;
    case 3:
      NmSetIntSetting("SNMP", "PollInterval", 90);
      break;
    case 4:
      NmSetStringSetting("SNMP", "FradCommunity", "public");
      break;
    case 5:
      NmGetInstallDir(buffer.data(), capacity);
      Check(std::memchr(buffer.data(), '\0', buffer.size()) != nullptr);
      break;
    case 6:
      if (ListUnits(0, &next, unit)) Check(std::memchr(unit, '\0', sizeof unit) != nullptr);
      break;
    case 7:
      for (const std::string& name : NmListAllUnits()) Check(name.size() < kUnitNameCapacity);
      break;
    case 8:
      PmGetEventId("wm_ShowUnit");
      break;
    case 9:
      PmFindWindow(26, "Kestrix");
      break;
    case 10:
      PmProcedure13(5);
      break;
    case 11:
      PmProcedure15(26, "Kestrix", -1, -1);
      break;
    case 12:
      PmSharedClient()->Procedure2();
      break;
    case 13:
      PmSharedClient()->Procedure4();
      break;
    default:
      PmRegister(26, "Kestrix", -1, -1, true, &TheDaemon().pmHandler);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned choice = data[0];
  const int capacity = 1 + (data[1] >> 3) % 64;
  const std::size_t cutCount = data[1] & 7u;
  if (size < 2 + cutCount) return 0;
  const Bytes stream(data + 2 + cutCount, data + size);
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < cutCount; ++i) cuts.push_back(data[2 + i] * stream.size() / 255);
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(stream.size());

  TheDaemon();
  const bool nm = choice % 15 <= 7;
  RpcConnection* connection = nullptr;
  if (nm) {
    NmEnsureClient();
    Check(NmSharedClient() != nullptr);
    connection = &NmSharedClient()->Connection();
  } else {
    Check(PmEnsureClient());
    connection = &PmSharedClient()->Connection();
  }
  if (!Reconnect(*connection)) return 0;

  g_feeder.pieces.clear();
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    g_feeder.pieces.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(from),
                                 stream.begin() + static_cast<std::ptrdiff_t>(cut));
    from = cut;
  }
  g_feeder.next = 0;
  g_feeder.active = true;
  Tick();

  RunProcedure(choice, capacity);

  g_feeder.active = false;
  ::close(g_feeder.peer);
  g_feeder.peer = -1;
  return 0;
}
