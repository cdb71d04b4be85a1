#pragma once
// DaemonServer is the common body of the substitute daemons: one poll(2) loop on one thread, a
// listening TCP socket on 127.0.0.1, and many client connections at once.
//
// On each connection every request frame (4-byte big-endian length, then the body) is answered by
// exactly one reply frame, in the order the requests came; partial reads and writes are carried
// over between rounds of the loop. Replies come from the ProcedureDispatcher, which must outlive
// the server. While a client leaves its replies unread, its further requests wait unread and
// unserved, so what one connection holds stays bounded. A request whose handler answers
// kResultNotYet is kept and handed to the dispatcher again every couple of milliseconds, the
// connection's later requests waiting behind it, while the other connections are served. A frame
// longer than kFrameLengthLimit, a read or write error or the peer's close ends that connection
// only.
//
// Connections are taken up to a limit below the process's descriptor limit, so that the daemon
// keeps descriptors for its own work (its store, its locator file). A client that comes while the
// limit is reached is accepted and closed at once, so that it sees a close instead of waiting in
// the backlog for ever; the notice callback hears of it once per burst.
//
// A daemon with more to do adds its own sources to the loop: descriptors to watch (a UDP socket,
// say), one-shot timers, and callbacks when a connection opens or closes. All callbacks run on the
// loop's thread and may call any member, including CloseConnection on their own connection.
// Stop may also be called from another thread; RouteTerminationSignals makes SIGTERM and SIGINT
// stop the loop the same way.

#include <netinet/in.h>
#include <poll.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daemons/server/procedure_dispatcher.h"
#include "platform/wake_pipe.h"

namespace daemons {

// Descriptors kept back from client connections for the daemon's own files and sockets.
constexpr std::uint64_t kReservedDescriptors = 32;

// How many client connections a process with this descriptor limit may hold at once: all but
// kReservedDescriptors, and never more than half of a small limit.
std::size_t ConnectionLimitFor(std::uint64_t descriptorLimit);

class DaemonServer {
 public:
  using DescriptorCallback = std::function<void(short revents)>;
  using TimerId = std::uint64_t;
  using ConnectionCallback = std::function<void(ConnectionId)>;

  explicit DaemonServer(const ProcedureDispatcher& dispatcher);
  ~DaemonServer();
  DaemonServer(const DaemonServer&) = delete;
  DaemonServer& operator=(const DaemonServer&) = delete;

  // Listens on 127.0.0.1:port; port 0 takes any free port. False with a reason in *error.
  bool Listen(std::uint16_t port, std::string* error);
  // The port listened on, 0 before Listen.
  std::uint16_t Port() const { return m_port; }

  // SIGTERM and SIGINT end Run (which then reports the signal). One server at a time.
  bool RouteTerminationSignals(std::string* error);

  // Serves until Stop or a routed termination signal; returns the signal number, or 0.
  int Run();
  // Thread-safe.
  void Stop();
  // Stop was called, or a routed termination signal came, and Run has not ended yet: for work
  // that waits inside a callback (a store waiting for a lock) to give up. Thread-safe.
  bool StopRequested() const;

  // `callback` runs when poll reports any of `events` on fd (or POLLERR/POLLHUP). A second call
  // for the same fd replaces the first. The caller keeps owning fd.
  void WatchDescriptor(int fd, short events, DescriptorCallback callback);
  void UnwatchDescriptor(int fd);

  // A one-shot timer; it runs on the loop no earlier than `delay` from now.
  TimerId AddTimer(std::chrono::milliseconds delay, std::function<void()> callback);
  void CancelTimer(TimerId timer);

  // Runs once the loop has had nothing to do for `after` since it last served anything (a store
  // ends the transaction that its reads shared while the daemon was busy, say); once per quiet
  // spell. With `after` 0 it runs as soon as the loop is about to wait.
  // Runs `task` once the requests read in this turn of the loop are answered and their replies
  // handed to the sockets: work that a client need not wait for (a procedure's bookkeeping). A
  // task may ask for another; it runs in the next turn.
  void AfterReplies(std::function<void()> task);

  void SetIdleCallback(std::function<void()> callback,
                       std::chrono::milliseconds after = std::chrono::milliseconds(0));

  // Lines for the daemon's log: the first newcomer refused at the limit, and the first one taken
  // again afterwards.
  void SetNoticeCallback(std::function<void(const std::string&)> callback);

  void SetConnectionOpenedCallback(ConnectionCallback callback);
  // Runs once for every connection that ends, whatever the reason, after it has been closed.
  void SetConnectionClosedCallback(ConnectionCallback callback);
  // nullopt when the connection is no longer open.
  std::optional<sockaddr_in> PeerAddress(ConnectionId connection) const;
  // The process at the other end of the connection (see platform/loopback_peer.h); nullopt
  // when the connection is no longer open or the process cannot be found.
  std::optional<pid_t> PeerProcess(ConnectionId connection) const;
  void CloseConnection(ConnectionId connection);
  std::size_t ConnectionCount() const { return m_connections.size(); }
  // From the descriptor limit when Listen ran; at least 1.
  std::size_t ConnectionLimit() const { return m_connectionLimit; }

 private:
  struct Connection;
  struct Watch {
    short events = 0;
    DescriptorCallback callback;
  };
  struct Timer {
    TimerId id = 0;
    std::function<void()> callback;
  };
  using Clock = std::chrono::steady_clock;
  // What a descriptor in this round's poll set stands for.
  struct PollSource {
    enum class Kind { Wake, Listener, Connection, Watch };
    Kind kind;
    // The connection's id, or a watch's descriptor.
    std::uint64_t key;
  };

  // The steps of one round of Run's loop.
  // The signal number, 0 for Stop, or nullopt to go on serving.
  std::optional<int> StopReason();
  void EndAcceptPauseWhenOver();
  void CollectPollSources();
  // poll(2)'s result over the collected sources; runs the idle callback when a quiet spell ends.
  int WaitForReadiness();
  int WaitOutQuietSpell();
  void ServeReadySources();
  void RunTasksAfterReplies();
  void RunWatch(int fd, short revents);

  // For poll(2): 0 once `when` has passed, rounded up otherwise, at most a minute.
  static int MillisecondsUntil(Clock::time_point when);
  int PollTimeoutMilliseconds() const;
  void RunDueTimers();
  void AcceptConnections();
  // Closes a newcomer accepted at the connection limit.
  void RefuseNewcomer(int acceptedFd);
  void Notice(const std::string& text) const;
  void ReadFrom(ConnectionId id);
  void ServeFrames(ConnectionId id);
  // False when the connection was closed because of a write error.
  bool Flush(Connection& connection);
  void AfterIo(ConnectionId id);
  Connection* Find(ConnectionId id);

  const ProcedureDispatcher& m_dispatcher;
  platform::WakePipe m_wake;
  std::atomic<bool> m_stopRequested{false};
  int m_listenFd = -1;
  std::uint16_t m_port = 0;
  // When accept ran out of descriptors: the listener rests until then instead of spinning.
  std::optional<Clock::time_point> m_acceptPausedUntil;
  std::size_t m_connectionLimit = 1;
  // Newcomers closed since the limit was last reached; 0 outside a burst.
  std::size_t m_refusedInBurst = 0;
  std::function<void(const std::string&)> m_onNotice;
  ConnectionId m_nextConnectionId = 1;
  std::map<ConnectionId, std::unique_ptr<Connection>> m_connections;
  std::map<int, Watch> m_watches;
  std::multimap<Clock::time_point, Timer> m_timers;
  TimerId m_nextTimerId = 1;
  ConnectionCallback m_onOpened;
  ConnectionCallback m_onClosed;
  std::function<void()> m_onIdle;
  std::vector<std::function<void()>> m_afterReplies;
  std::chrono::milliseconds m_idleAfter{0};
  // Something was served since the idle callback last ran, at m_lastActive.
  bool m_idleOwed = false;
  Clock::time_point m_lastActive;
  bool m_signalsRouted = false;
  // The request being served and its reply, kept from request to request so that serving one
  // allocates nothing once they have grown to the daemon's usual sizes.
  std::vector<unsigned char> m_request;
  ReplyWriter m_results;
  std::vector<unsigned char> m_replyFrame;
  // This round's poll set: m_pollSources[i] says what m_pollFds[i] stands for.
  std::vector<pollfd> m_pollFds;
  std::vector<PollSource> m_pollSources;
};

}  // namespace daemons
