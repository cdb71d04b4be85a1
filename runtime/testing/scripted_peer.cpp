/*
 * Runs a small TCP server on one background thread, which polls a wake pipe, the listening socket
 * and the open connections, cuts incoming bytes into frames, records each frame and plays its
 * reply. The script, records, counters and flags are shared with the test's thread under m_mutex,
 * and m_changed announces changes to them; only the background thread touches m_connections while
 * it runs. Replies are played on that same thread, so a step that waits holds up the other
 * connections too. Whatever a condition or responder captures must outlive the thread, which Stop
 * joins.
 */
#include "runtime/testing/scripted_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "platform/sockets.h"

namespace {

// Requests larger than this are not a daemon's business; the connection is dropped.
constexpr std::uint32_t kRequestLimit = 1 << 20;
// Bounds the wait for a step's condition; once it has passed, the step runs even though the
// condition is still false.
constexpr auto kStepWaitLimit = std::chrono::seconds(10);

// Writes the low `bytes` bytes of the value, highest first: 258 in 2 bytes gives 1 (258 >> 8),
// then 2 (the low byte).
void AppendBigEndian(Bytes& out, std::uint32_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<unsigned char>(value >> shift));
  }
}

// With a zero linger time, close sends a reset.
void CloseSocket(int socket, bool reset) {
  if (reset) {
    linger abort{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  ::close(socket);
}

bool SendAll(int socket, const Bytes& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, sending to a client that has closed would raise SIGPIPE and end the
    // test process. A send may also take only part of the data, so the loop goes on from the
    // offset reached.
    ssize_t rc = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return false;
    sent += static_cast<std::size_t>(rc);
  }
  return true;
}

}  // namespace

BodyBuilder& BodyBuilder::Int32(std::int32_t value) {
  AppendBigEndian(m_body, static_cast<std::uint32_t>(value), 4);
  return *this;
}

BodyBuilder& BodyBuilder::Bool(bool value) {
  m_body.push_back(value ? 1 : 0);
  return *this;
}

// The length goes in front as 2 bytes, so the text must not exceed 65535 bytes.
BodyBuilder& BodyBuilder::String(const std::string& text) {
  AppendBigEndian(m_body, static_cast<std::uint32_t>(text.size()), 2);
  m_body.insert(m_body.end(), text.begin(), text.end());
  return *this;
}

BodyBuilder& BodyBuilder::Raw(const Bytes& bytes) {
  m_body.insert(m_body.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes LengthPrefix(std::uint32_t length) {
  Bytes prefix;
  AppendBigEndian(prefix, length, 4);
  return prefix;
}

Bytes FrameOf(const Bytes& body) {
  Bytes frame = LengthPrefix(static_cast<std::uint32_t>(body.size()));
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

PeerReply PeerReply::Whole(const Bytes& body) {
  return PeerReply().Send(FrameOf(body));
}

// Offsets count from the start of the frame, prefix included, and must not decrease. A 4-byte body
// makes an 8-byte frame, and cuts {2, 5} send bytes 0-1, 2-4 and 5-7, so the first cut splits the
// prefix. A cut beyond the end is moved to the end and leaves an empty last piece.
PeerReply PeerReply::Pieces(const Bytes& body, const std::vector<std::size_t>& cuts,
                            std::chrono::milliseconds pause) {
  const Bytes frame = FrameOf(body);
  PeerReply reply;
  std::size_t start = 0;
  for (std::size_t cut : cuts) {
    cut = std::min(cut, frame.size());
    reply.Send(Bytes(frame.begin() + start, frame.begin() + cut),
               start == 0 ? std::chrono::milliseconds(0) : pause);
    start = cut;
  }
  reply.Send(Bytes(frame.begin() + start, frame.end()),
             start == 0 ? std::chrono::milliseconds(0) : pause);
  return reply;
}

// The count includes the 4 prefix bytes: 6 sends the prefix and two bytes of the body.
PeerReply PeerReply::CloseAfter(const Bytes& body, std::size_t count) {
  const Bytes frame = FrameOf(body);
  count = std::min(count, frame.size());
  return PeerReply()
      .Send(Bytes(frame.begin(), frame.begin() + count))
      .Close(std::chrono::milliseconds(20));
}

PeerReply& PeerReply::Send(Bytes bytes, std::chrono::milliseconds pauseBefore) {
  steps.push_back(Step{std::move(bytes), false, false, pauseBefore, nullptr});
  return *this;
}

PeerReply& PeerReply::SendWhen(std::function<bool()> when, Bytes bytes) {
  steps.push_back(Step{std::move(bytes), false, false, {}, std::move(when)});
  return *this;
}

PeerReply& PeerReply::Close(std::chrono::milliseconds pauseBefore) {
  steps.push_back(Step{{}, true, false, pauseBefore, nullptr});
  return *this;
}

PeerReply& PeerReply::Reset(std::chrono::milliseconds pauseBefore) {
  steps.push_back(Step{{}, true, true, pauseBefore, nullptr});
  return *this;
}

ScriptedPeer::ScriptedPeer() {
  m_listenSocket = platform::NewSocket(SOCK_STREAM);
  if (m_listenSocket < 0) throw std::runtime_error("scripted peer: socket");
  int yes = 1;
  ::setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // Port 0 lets the system choose a free port, which is read back below. The destructor does not
  // run when a constructor throws, so each failure closes the socket by hand.
  if (platform::BindLoopback(m_listenSocket, 0) != 0 || ::listen(m_listenSocket, 16) != 0) {
    ::close(m_listenSocket);
    throw std::runtime_error("scripted peer: bind/listen");
  }
  m_port = platform::BoundPort(m_listenSocket);
  int pipeEnds[2];
  // The read end must not block, because Run drains it until a read finds nothing.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(m_listenSocket);
    throw std::runtime_error("scripted peer: pipe");
  }
  m_wakeRead = pipeEnds[0];
  m_wakeWrite = pipeEnds[1];
  // Started last, since Run uses the descriptors set above.
  m_thread = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer() {
  // The thread polls the pipe, so it must have ended before the pipe is closed.
  Stop();
  ::close(m_wakeRead);
  ::close(m_wakeWrite);
}

// The flag is set before either wake-up, so the thread sees it whichever wait it leaves: the
// notification ends a waiting step, the pipe byte ends poll. A repeated call finds no thread to
// join and no socket to close.
void ScriptedPeer::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  const char wake = 's';
  (void)!::write(m_wakeWrite, &wake, 1);
  if (m_thread.joinable()) m_thread.join();
  if (m_listenSocket >= 0) {
    ::close(m_listenSocket);
    m_listenSocket = -1;
  }
}

void ScriptedPeer::Enqueue(PeerReply reply) {
  std::lock_guard lock(m_mutex);
  m_script.push_back(std::move(reply));
}

void ScriptedPeer::ClearScript() {
  std::lock_guard lock(m_mutex);
  m_script.clear();
}

void ScriptedPeer::SetResponder(Responder responder) {
  std::lock_guard lock(m_mutex);
  m_responder = std::move(responder);
}

std::vector<Bytes> ScriptedPeer::Requests() const {
  std::lock_guard lock(m_mutex);
  std::vector<Bytes> bodies;
  // ReadFrom records only complete frames, so the 4 prefix bytes are there to skip.
  for (const Bytes& frame : m_frames) bodies.emplace_back(frame.begin() + 4, frame.end());
  return bodies;
}

std::vector<Bytes> ScriptedPeer::RequestFrames() const {
  std::lock_guard lock(m_mutex);
  return m_frames;
}

int ScriptedPeer::ConnectionsAccepted() const {
  std::lock_guard lock(m_mutex);
  return m_accepted;
}

int ScriptedPeer::ConnectionsOpen() const {
  std::lock_guard lock(m_mutex);
  return m_open;
}

bool ScriptedPeer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [&] { return m_frames.size() >= count; });
}

bool ScriptedPeer::WaitForNoConnections(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [&] { return m_open == 0; });
}

// The connections belong to the peer's thread, so this leaves a request for it and waits up to 5
// seconds until Run clears the flag.
void ScriptedPeer::CloseConnections(bool reset) {
  {
    std::lock_guard lock(m_mutex);
    m_closeAll = true;
    m_resetAll = reset;
  }
  const char wake = 'c';
  (void)!::write(m_wakeWrite, &wake, 1);
  std::unique_lock lock(m_mutex);
  m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return !m_closeAll; });
}

bool ScriptedPeer::WriteLocatorFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << m_port << "\n";
  return static_cast<bool>(out);
}

bool ScriptedPeer::Stopping() const {
  std::lock_guard lock(m_mutex);
  return m_stop;
}

void ScriptedPeer::Run() {
  while (!Stopping()) {
    std::vector<pollfd> fds;
    fds.push_back({m_wakeRead, POLLIN, 0});
    fds.push_back({m_listenSocket, POLLIN, 0});
    for (const Connection& c : m_connections) fds.push_back({c.socket, POLLIN, 0});
    // An interrupted poll leaves the revents at zero, so that round finds nothing to do and the
    // loop polls again.
    if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) {
      char drain[16];
      while (::read(m_wakeRead, drain, sizeof drain) > 0) {
      }
    }
    bool closeAll;
    bool resetAll;
    {
      std::lock_guard lock(m_mutex);
      closeAll = m_closeAll;
      resetAll = m_resetAll;
    }
    if (closeAll) {
      for (Connection& c : m_connections) CloseSocket(c.socket, resetAll);
      m_connections.clear();
      // The count and the flag change under one lock, so the caller released from CloseConnections
      // sees no connection open.
      std::lock_guard lock(m_mutex);
      m_open = 0;
      m_closeAll = false;
      m_changed.notify_all();
      // The polled list now names closed sockets, so it has to be built afresh.
      continue;
    }
    if (fds[1].revents & POLLIN) Accept();
    // Connections that poll reported on, by socket: answering may close others.
    for (std::size_t i = 2; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      // Accept may have grown the vector and earlier erasures may have shifted it, so positions in
      // fds no longer match positions in m_connections.
      auto it = std::find_if(m_connections.begin(), m_connections.end(),
                             [&](const Connection& c) { return c.socket == fds[i].fd; });
      if (it == m_connections.end()) continue;
      if (!ReadFrom(*it)) {
        CloseSocket(it->socket, it->reset);
        m_connections.erase(it);
        std::lock_guard lock(m_mutex);
        --m_open;
        m_changed.notify_all();
      }
    }
  }
  for (Connection& c : m_connections) ::close(c.socket);
  m_connections.clear();
  std::lock_guard lock(m_mutex);
  m_open = 0;
  m_changed.notify_all();
}

void ScriptedPeer::Accept() {
  int socket = ::accept4(m_listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
  if (socket < 0) return;
  // Turns off the joining of small sends, so that short pieces leave at once.
  int yes = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  m_connections.push_back(Connection{socket, {}});
  std::lock_guard lock(m_mutex);
  ++m_accepted;
  ++m_open;
  m_changed.notify_all();
}

bool ScriptedPeer::ReadFrom(Connection& connection) {
  unsigned char buffer[4096];
  ssize_t rc = ::recv(connection.socket, buffer, sizeof buffer, MSG_DONTWAIT);
  // A read that finds no data or is interrupted keeps the connection; other errors end it.
  if (rc < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  if (rc == 0) return false;
  connection.pending.insert(connection.pending.end(), buffer, buffer + rc);
  // One read may bring part of a frame or several frames. Complete ones are answered in turn and
  // the rest stays in pending for the next read. Prefix bytes 0, 0, 1, 4 give a length of 260, so
  // 264 bytes are needed.
  while (connection.pending.size() >= 4) {
    const std::uint32_t length = (std::uint32_t{connection.pending[0]} << 24) |
                                 (std::uint32_t{connection.pending[1]} << 16) |
                                 (std::uint32_t{connection.pending[2]} << 8) |
                                 std::uint32_t{connection.pending[3]};
    if (length > kRequestLimit) return false;
    if (connection.pending.size() < 4 + length) break;
    Bytes frame(connection.pending.begin(), connection.pending.begin() + 4 + length);
    connection.pending.erase(connection.pending.begin(), connection.pending.begin() + 4 + length);
    {
      // Recorded before it is answered, so WaitForRequests can return while the reply is still
      // held back.
      std::lock_guard lock(m_mutex);
      m_frames.push_back(frame);
    }
    m_changed.notify_all();
    if (!Answer(connection, Bytes(frame.begin() + 4, frame.end()))) return false;
  }
  return true;
}

// A scripted reply goes before the responder. Both are taken out under the lock but run without
// it, so a responder may call the peer's own locking methods. With neither, the reply has no steps
// and the connection stays open.
bool ScriptedPeer::Answer(Connection& connection, const Bytes& body) {
  PeerReply reply;
  Responder responder;
  {
    std::lock_guard lock(m_mutex);
    if (!m_script.empty()) {
      reply = std::move(m_script.front());
      m_script.pop_front();
    } else {
      responder = m_responder;
    }
  }
  if (responder) reply = responder(body);
  for (const PeerReply::Step& step : reply.steps) {
    // Stopping is not a fault of the connection; Run closes it on its way out.
    if (!WaitStep(step)) return true;
    if (step.close) {
      // Kept for Run, which does the closing and needs to know whether to send a reset.
      connection.reset = step.reset;
      return false;
    }
    if (!SendAll(connection.socket, step.bytes)) return false;
  }
  return true;
}

// False when the peer stops before the step may run.
bool ScriptedPeer::WaitStep(const PeerReply::Step& step) {
  std::unique_lock lock(m_mutex);
  if (step.pauseBefore.count() > 0 &&
      m_changed.wait_for(lock, step.pauseBefore, [&] { return m_stop; })) {
    return false;
  }
  if (step.when) {
    const auto deadline = std::chrono::steady_clock::now() + kStepWaitLimit;
    while (!m_stop) {
      // The condition is the test's code and may itself call methods that take this mutex, so it
      // runs unlocked.
      lock.unlock();
      const bool ready = step.when();
      lock.lock();
      if (ready) break;
      if (std::chrono::steady_clock::now() > deadline) break;
      // Nothing announces that a condition has become true, so it is asked again about every 2 ms;
      // Stop cuts the pause short.
      m_changed.wait_for(lock, std::chrono::milliseconds(2), [&] { return m_stop; });
    }
  }
  return !m_stop;
}
