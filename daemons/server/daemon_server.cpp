#include "daemons/server/daemon_server.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "daemons/server/reply_writer.h"
#include "daemons/server/request_frame_reader.h"
#include "platform/descriptor_limit.h"
#include "platform/descriptor_poll.h"
#include "platform/loopback_peer.h"
#include "platform/sockets.h"

namespace daemons {
namespace {

// While this much of a connection's replies waits unsent, its requests are neither read nor served.
constexpr std::size_t kOutputHighWater = 256 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;
// Accepting at most this many in one round keeps the loop fair to the open connections.
constexpr int kAcceptsPerRound = 64;
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// How soon a request that its handler could not serve yet is tried again.
constexpr auto kNotYetRetryDelay = std::chrono::milliseconds(2);

// Reads errno, so it has to run before the close() on the error paths.
std::string ErrnoText(const char* step) {
  return std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

// Keeps a reserve of descriptors for everything that is no client connection. Up to twice the
// reserve, half the limit is used instead, so small limits still leave room for clients. Both
// rules meet: at exactly twice the reserve the result is the reserve, one descriptor more gives
// one connection more. Limits of 0 and 1 halve to 0 and are lifted to 1.
std::size_t ConnectionLimitFor(std::uint64_t descriptorLimit) {
  const std::uint64_t limit = descriptorLimit > 2 * kReservedDescriptors
                                  ? descriptorLimit - kReservedDescriptors
                                  : descriptorLimit / 2;
  return limit == 0 ? 1 : static_cast<std::size_t>(limit);
}

struct DaemonServer::Connection {
  ConnectionId id = 0;
  int fd = -1;
  sockaddr_in peer{};
  RequestFrameReader frames;
  // Reply bytes before outputStart have been sent.
  std::vector<unsigned char> output;
  std::size_t outputStart = 0;
  bool inputClosed = false;
  // A request whose handler answered kResultNotYet, served again before any later one, and
  // whether a timer to do so is set.
  std::vector<unsigned char> waiting;
  bool retryScheduled = false;

  std::size_t OutputPending() const { return output.size() - outputStart; }
};

DaemonServer::DaemonServer(const ProcedureDispatcher& dispatcher) : m_dispatcher(dispatcher) {}

DaemonServer::~DaemonServer() {
  for (auto& [id, connection] : m_connections) platform::CloseBareSocket(connection->fd);
  if (m_listenFd >= 0) platform::CloseBareSocket(m_listenFd);
  if (m_signalsRouted) platform::RestoreTerminationSignals();
}

bool DaemonServer::Listen(std::uint16_t port, std::string* error) {
  if (m_listenFd >= 0) {
    if (error) *error = "already listening";
    return false;
  }
  if (!m_wake.Valid()) {
    if (error) *error = "cannot create the wake pipe";
    return false;
  }
  const int fd = platform::NewSocket(SOCK_STREAM, true);
  if (fd < 0) {
    if (error) *error = ErrnoText("socket");
    return false;
  }
  platform::AllowAddressReuse(fd);
  if (platform::BindLoopback(fd, port) != 0) {
    if (error) *error = ErrnoText("bind");
    platform::CloseBareSocket(fd);
    return false;
  }
  if (platform::StartListening(fd) != 0) {
    if (error) *error = ErrnoText("listen");
    platform::CloseBareSocket(fd);
    return false;
  }
  const std::uint16_t boundPort = platform::BoundPort(fd);
  if (boundPort == 0) {
    if (error) *error = ErrnoText("getsockname");
    platform::CloseBareSocket(fd);
    return false;
  }
  m_listenFd = fd;
  m_port = boundPort;
  m_connectionLimit = ConnectionLimitFor(platform::DescriptorLimit().value_or(UINT32_MAX));
  return true;
}

bool DaemonServer::RouteTerminationSignals(std::string* error) {
  if (!platform::RouteTerminationSignals(m_wake, error)) return false;
  m_signalsRouted = true;
  return true;
}

void DaemonServer::Stop() {
  // Set before the wake, so the loop that comes out of poll finds it. Called before Run(), it
  // makes Run() return in its first round.
  m_stopRequested = true;
  m_wake.Wake();
}

bool DaemonServer::StopRequested() const {
  return m_stopRequested.load() || (m_signalsRouted && platform::TerminationSignalPending());
}

void DaemonServer::WatchDescriptor(int fd, short events, DescriptorCallback callback) {
  // A second watch on the same descriptor replaces the first.
  m_watches[fd] = Watch{events, std::move(callback)};
}

void DaemonServer::UnwatchDescriptor(int fd) {
  m_watches.erase(fd);
}

DaemonServer::TimerId DaemonServer::AddTimer(std::chrono::milliseconds delay,
                                             std::function<void()> callback) {
  const TimerId id = m_nextTimerId++;
  // Keyed by deadline, so the next one due stands first. The ids keep rising, which RunDueTimers
  // uses to tell new timers from old ones.
  m_timers.emplace(Clock::now() + delay, Timer{id, std::move(callback)});
  return id;
}

void DaemonServer::CancelTimer(TimerId timer) {
  // A search through all timers, as the key is the deadline and not the id. An id that has fired
  // or was cancelled already is simply not found.
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
    if (it->second.id == timer) {
      m_timers.erase(it);
      return;
    }
  }
}

void DaemonServer::SetIdleCallback(std::function<void()> callback,
                                   std::chrono::milliseconds after) {
  m_onIdle = std::move(callback);
  m_idleAfter = after;
}

void DaemonServer::SetConnectionOpenedCallback(ConnectionCallback callback) {
  m_onOpened = std::move(callback);
}

void DaemonServer::SetConnectionClosedCallback(ConnectionCallback callback) {
  m_onClosed = std::move(callback);
}

std::optional<sockaddr_in> DaemonServer::PeerAddress(ConnectionId connection) const {
  const auto it = m_connections.find(connection);
  if (it == m_connections.end()) return std::nullopt;
  return it->second->peer;
}

std::optional<pid_t> DaemonServer::PeerProcess(ConnectionId connection) const {
  const auto it = m_connections.find(connection);
  if (it == m_connections.end()) return std::nullopt;
  return platform::LoopbackPeerProcess(it->second->fd);
}

void DaemonServer::CloseConnection(ConnectionId connection) {
  const auto it = m_connections.find(connection);
  if (it == m_connections.end()) return;
  const std::unique_ptr<Connection> closing = std::move(it->second);
  m_connections.erase(it);
  platform::CloseBareSocket(closing->fd);
  if (m_onClosed) m_onClosed(connection);
}

// The pointer holds until the connection is closed, so it must be fetched again after a handler or
// callback has run.
DaemonServer::Connection* DaemonServer::Find(ConnectionId id) {
  const auto it = m_connections.find(id);
  return it == m_connections.end() ? nullptr : it->second.get();
}

int DaemonServer::MillisecondsUntil(Clock::time_point when) {
  const auto now = Clock::now();
  if (when <= now) return 0;
  // Round up, so that the loop does not wake just before the deadline and spin.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  // Capped at a minute, which also keeps the value within an int. A longer wait just takes several
  // rounds.
  return wait > 60000 ? 60000 : static_cast<int>(wait);
}

// The earlier of the first timer and the end of an accept pause. With neither, -1 lets poll wait
// without limit.
int DaemonServer::PollTimeoutMilliseconds() const {
  std::optional<Clock::time_point> wakeAt;
  if (!m_timers.empty()) wakeAt = m_timers.begin()->first;
  if (m_acceptPausedUntil && (!wakeAt || *m_acceptPausedUntil < *wakeAt))
    wakeAt = m_acceptPausedUntil;
  if (!wakeAt) return -1;
  return MillisecondsUntil(*wakeAt);
}

void DaemonServer::RunDueTimers() {
  // Timers added by the callbacks below wait for the next round, even with a delay of 0.
  const TimerId firstLater = m_nextTimerId;
  const auto now = Clock::now();
  while (!m_timers.empty()) {
    const auto due = m_timers.begin();
    // Compared with the time taken once above, so slow callbacks do not draw further timers into
    // this round.
    if (due->first > now || due->second.id >= firstLater) break;
    // Moved out and erased before the call, so that the callback may add or cancel timers without
    // touching an entry still in use here.
    std::function<void()> callback = std::move(due->second.callback);
    m_timers.erase(due);
    callback();
  }
}

void DaemonServer::AcceptConnections() {
  for (int round = 0; round < kAcceptsPerRound; ++round) {
    sockaddr_in peer{};
    const int fd = platform::AcceptConnection(m_listenFd, &peer);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        m_acceptPausedUntil = Clock::now() + kAcceptPause;
      return;
    }
    if (m_connections.size() >= m_connectionLimit) {
      RefuseNewcomer(fd);
      continue;
    }
    if (m_refusedInBurst > 0) {
      Notice("accepting new connections again (" + std::to_string(m_refusedInBurst) +
             " closed at the connection limit)");
      m_refusedInBurst = 0;
    }
    // Replies are small and answered one by one: waiting to coalesce them only adds latency.
    platform::SendWithoutDelay(fd);
    auto connection = std::make_unique<Connection>();
    connection->id = m_nextConnectionId++;
    connection->fd = fd;
    connection->peer = peer;
    const ConnectionId id = connection->id;
    m_connections.emplace(id, std::move(connection));
    if (m_onOpened) m_onOpened(id);
  }
}

void DaemonServer::RefuseNewcomer(int acceptedFd) {
  platform::CloseBareSocket(acceptedFd);
  if (m_refusedInBurst++ == 0) {
    Notice("connection limit of " + std::to_string(m_connectionLimit) +
           " reached: new connections are closed at once");
  }
}

void DaemonServer::Notice(const std::string& text) const {
  if (m_onNotice) m_onNotice(text);
}

void DaemonServer::SetNoticeCallback(std::function<void(const std::string&)> callback) {
  m_onNotice = std::move(callback);
}

void DaemonServer::ReadFrom(ConnectionId id) {
  Connection* connection = Find(id);
  if (connection == nullptr || connection->inputClosed) return;
  unsigned char buffer[kReadChunk];
  const ssize_t count = platform::ReceiveBare(connection->fd, buffer, sizeof buffer);
  if (count > 0) {
    connection->frames.Append(buffer, static_cast<std::size_t>(count));
  } else if (count == 0) {
    // The peer may have only shut down its sending side: replies still owed go out first.
    connection->inputClosed = true;
  } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    CloseConnection(id);
  }
}

void DaemonServer::ServeFrames(ConnectionId id) {
  for (;;) {
    Connection* connection = Find(id);
    if (connection == nullptr) return;
    // The rest waits until the client has read enough: a few bytes of requests can ask for
    // megabytes of replies.
    if (connection->OutputPending() >= kOutputHighWater) return;
    if (!connection->waiting.empty()) {
      m_request.swap(connection->waiting);
      connection->waiting.clear();
    } else if (!connection->frames.Next(m_request)) {
      break;
    }
    const std::int32_t code = m_dispatcher.DispatchFrame(id, m_request, m_results, m_replyFrame);
    // A handler may have closed its own connection.
    connection = Find(id);
    if (connection == nullptr) return;
    if (code == kResultNotYet) {
      // The request is kept and tried again shortly; the other connections are served meanwhile.
      connection->waiting = m_request;
      if (!connection->retryScheduled) {
        connection->retryScheduled = true;
        AddTimer(kNotYetRetryDelay, [this, id] {
          Connection* waiting = Find(id);
          if (waiting == nullptr) return;
          waiting->retryScheduled = false;
          ServeFrames(id);
          AfterIo(id);
        });
      }
      return;
    }
    connection->output.insert(connection->output.end(), m_replyFrame.begin(), m_replyFrame.end());
  }
  Connection* connection = Find(id);
  if (connection != nullptr && connection->frames.Broken()) {
    // The replies to the frames before the broken one are still owed; send what the socket takes.
    if (Flush(*connection)) CloseConnection(id);
  }
}

bool DaemonServer::Flush(Connection& connection) {
  while (connection.OutputPending() > 0) {
    const ssize_t sent =
        platform::SendBare(connection.fd, connection.output.data() + connection.outputStart,
                           connection.OutputPending());
    if (sent > 0) {
      connection.outputStart += static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      CloseConnection(connection.id);
      return false;
    }
  }
  if (connection.OutputPending() == 0) {
    connection.output.clear();
    connection.outputStart = 0;
    // An idle connection keeps no more than a read's worth of buffer.
    if (connection.output.capacity() > kReadChunk) connection.output.shrink_to_fit();
  } else if (connection.outputStart >= kReadChunk) {
    connection.output.erase(
        connection.output.begin(),
        connection.output.begin() + static_cast<std::ptrdiff_t>(connection.outputStart));
    connection.outputStart = 0;
  }
  return true;
}

void DaemonServer::AfterIo(ConnectionId id) {
  // Serve and send in turn until the socket takes no more or no complete request is held;
  // nothing new is read here, so this ends.
  for (;;) {
    Connection* connection = Find(id);
    if (connection == nullptr) return;
    if (connection->OutputPending() > 0 && !Flush(*connection)) return;
    if (connection->OutputPending() >= kOutputHighWater || !connection->frames.FrameReady() ||
        !connection->waiting.empty())
      break;
    ServeFrames(id);
  }
  Connection* connection = Find(id);
  if (connection != nullptr && connection->inputClosed && connection->OutputPending() == 0 &&
      connection->waiting.empty())
    CloseConnection(id);
}

int DaemonServer::Run() {
  for (;;) {
    if (const std::optional<int> stoppedBy = StopReason()) return *stoppedBy;
    EndAcceptPauseWhenOver();
    CollectPollSources();
    const int ready = WaitForReadiness();
    if (ready < 0 && errno != EINTR) return 0;
    RunDueTimers();
    if (ready > 0) ServeReadySources();
  }
}

std::optional<int> DaemonServer::StopReason() {
  if (m_stopRequested.exchange(false)) return 0;
  if (m_signalsRouted) {
    if (const int signalNumber = platform::TakeTerminationSignal(); signalNumber != 0)
      return signalNumber;
  }
  return std::nullopt;
}

void DaemonServer::EndAcceptPauseWhenOver() {
  if (m_acceptPausedUntil && *m_acceptPausedUntil <= Clock::now()) m_acceptPausedUntil.reset();
}

void DaemonServer::CollectPollSources() {
  m_pollFds.clear();
  m_pollSources.clear();
  const auto add = [this](int fd, short events, PollSource source) {
    m_pollFds.push_back({fd, events, 0});
    m_pollSources.push_back(source);
  };
  add(m_wake.ReadFd(), POLLIN, {PollSource::Kind::Wake, 0});
  // Watched at the connection limit too: a newcomer then gets its close at once.
  if (m_listenFd >= 0 && !m_acceptPausedUntil)
    add(m_listenFd, POLLIN, {PollSource::Kind::Listener, 0});
  for (const auto& [id, connection] : m_connections) {
    short events = 0;
    if (!connection->inputClosed && connection->OutputPending() < kOutputHighWater)
      events |= POLLIN;
    if (connection->OutputPending() > 0) events |= POLLOUT;
    add(connection->fd, events, {PollSource::Kind::Connection, id});
  }
  for (const auto& [fd, watch] : m_watches)
    add(fd, watch.events, {PollSource::Kind::Watch, static_cast<std::uint64_t>(fd)});
}

int DaemonServer::WaitForReadiness() {
  int ready = 0;
  if (m_onIdle && m_idleOwed) ready = WaitOutQuietSpell();
  if (ready == 0) ready = platform::PollDescriptors(m_pollFds, PollTimeoutMilliseconds());
  if (ready > 0) {
    m_idleOwed = true;
    m_lastActive = Clock::now();
  }
  return ready;
}

int DaemonServer::WaitOutQuietSpell() {
  // A look that waits no longer than the quiet spell: a busy loop goes on at once, and a
  // client's next request that comes within the spell is served as part of the same busy
  // period. Only a loop that stays quiet that long says so.
  const Clock::time_point quietAt = m_lastActive + m_idleAfter;
  const int untilQuiet = MillisecondsUntil(quietAt);
  const int timeout = PollTimeoutMilliseconds();
  const int ready = platform::PollDescriptors(
      m_pollFds, timeout >= 0 && timeout < untilQuiet ? timeout : untilQuiet);
  if (ready == 0 && Clock::now() >= quietAt) {
    m_idleOwed = false;
    m_onIdle();
  }
  return ready;
}

void DaemonServer::AfterReplies(std::function<void()> task) {
  m_afterReplies.push_back(std::move(task));
}

void DaemonServer::RunTasksAfterReplies() {
  std::vector<std::function<void()>> tasks;
  tasks.swap(m_afterReplies);
  for (const std::function<void()>& task : tasks) task();
}

void DaemonServer::ServeReadySources() {
  for (std::size_t i = 0; i < m_pollFds.size(); ++i) {
    const short revents = m_pollFds[i].revents;
    if (revents == 0) continue;
    const PollSource source = m_pollSources[i];
    switch (source.kind) {
      case PollSource::Kind::Wake:
        m_wake.Drain();
        break;
      case PollSource::Kind::Listener:
        AcceptConnections();
        break;
      case PollSource::Kind::Connection:
        if (revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(source.key);
        AfterIo(source.key);
        break;
      case PollSource::Kind::Watch:
        RunWatch(static_cast<int>(source.key), revents);
        break;
    }
  }
  RunTasksAfterReplies();
}

void DaemonServer::RunWatch(int fd, short revents) {
  const auto watch = m_watches.find(fd);
  if (watch == m_watches.end()) return;
  // A copy: the callback may replace or remove its own watch.
  const DescriptorCallback callback = watch->second.callback;
  callback(revents);
}

}  // namespace daemons
