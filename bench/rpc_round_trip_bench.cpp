// One RPC round trip over loopback: RpcConnection::Transact (readiness messages, nested wait,
// framing, the reply reader) beside a plain blocking socket that sends the same frame and reads
// the same reply, both against one minimal echo peer that answers every frame with its body.
// The goal is a Transact round trip within 1.5 times the plain one.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/blocking_socket_io.h"
#include "platform/sockets.h"
#include "runtime/rpc_connection.h"
#include "runtime/wire.h"

namespace {

using bench::ReadAll;
using bench::SendAll;

// Answers each frame with a frame of the same body, in one send, one thread per connection.
class EchoPeer {
 public:
  EchoPeer() {
    m_listen = platform::BoundLoopbackSocket(SOCK_STREAM, 0);
    if (m_listen < 0 || ::listen(m_listen, 4) != 0) std::abort();
    m_port = platform::BoundPort(m_listen);
    if (m_port == 0) std::abort();
    m_acceptor = std::thread([this] {
      for (;;) {
        int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        m_servers.emplace_back([connection] { Serve(connection); });
      }
    });
  }
  ~EchoPeer() {
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_acceptor.join();
    for (std::thread& server : m_servers) server.join();
  }
  std::uint16_t Port() const { return m_port; }

 private:
  static void Serve(int connection) {
    int yes = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::vector<unsigned char> frame(4 + 65536);
    for (;;) {
      if (!ReadAll(connection, frame.data(), 4)) break;
      const std::uint32_t length = (std::uint32_t{frame[0]} << 24) |
                                   (std::uint32_t{frame[1]} << 16) |
                                   (std::uint32_t{frame[2]} << 8) | std::uint32_t{frame[3]};
      if (length > 65536 || !ReadAll(connection, frame.data() + 4, length) ||
          !SendAll(connection, frame.data(), 4 + length)) {
        break;
      }
    }
    ::close(connection);
  }

  int m_listen = -1;
  std::uint16_t m_port = 0;
  std::thread m_acceptor;
  std::vector<std::thread> m_servers;
};

EchoPeer& Peer() {
  static EchoPeer peer;
  return peer;
}

// The request of a settings read: procedure, section, key, default.
void BuildRequest(MessageWriter& request) {
  request.PutInt32(701);
  request.PutString("SNMP");
  request.PutString("PollInterval");
  request.PutInt32(60);
}

void BM_TransactRoundTrip(benchmark::State& state) {
  RpcConnection connection;
  if (!connection.Open(Peer().Port())) {
    state.SkipWithError("cannot connect to the echo peer");
    return;
  }
  for (auto _ : state) {
    MessageWriter request;
    BuildRequest(request);
    MessageReader reply;
    if (connection.Transact(request, reply) != 0) {
      state.SkipWithError("Transact failed");
      break;
    }
    benchmark::DoNotOptimize(reply.data);
    reply.Release();
  }
}
BENCHMARK(BM_TransactRoundTrip)->UseRealTime();

void BM_PlainSocketRoundTrip(benchmark::State& state) {
  MessageWriter request;
  BuildRequest(request);
  const int n = request.Size();
  std::vector<unsigned char> frame(4 + n);
  frame[0] = static_cast<unsigned char>(n >> 24);
  frame[1] = static_cast<unsigned char>(n >> 16);
  frame[2] = static_cast<unsigned char>(n >> 8);
  frame[3] = static_cast<unsigned char>(n);
  request.CopyTo(frame.data() + 4);

  const int socket = platform::ConnectedLoopbackSocket(Peer().Port());
  if (socket < 0) {
    state.SkipWithError("cannot connect to the echo peer");
    return;
  }
  std::vector<unsigned char> reply(4 + 65536);
  for (auto _ : state) {
    unsigned char length[4];
    if (!SendAll(socket, frame.data(), frame.size()) || !ReadAll(socket, length, 4)) {
      state.SkipWithError("round trip failed");
      break;
    }
    const std::uint32_t body = (std::uint32_t{length[0]} << 24) | (std::uint32_t{length[1]} << 16) |
                               (std::uint32_t{length[2]} << 8) | std::uint32_t{length[3]};
    if (!ReadAll(socket, reply.data(), body)) {
      state.SkipWithError("round trip failed");
      break;
    }
    benchmark::DoNotOptimize(reply.data());
  }
  ::close(socket);
}
BENCHMARK(BM_PlainSocketRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
