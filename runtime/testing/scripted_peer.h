#pragma once
// A scripted daemon on 127.0.0.1 for the clients' tests. It listens on a port of its own, accepts
// any number of connections on its own thread, reads request frames (4-byte big-endian length,
// then the body) and answers each with the next scripted reply, or with what the responder makes
// of the request when no scripted reply is left. Without either, a request is never answered.
//
// A reply is a list of steps run in order: raw bytes to send (the whole frame at once, or pieces
// with pauses or conditions between them), closing the connection. The peer records every
// request frame exactly as it arrived. Stop (or the destructor) ends replies that still wait and
// closes every connection.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Builds a body in the wire encoding on its own, so that tests do not check the writer with
// itself.
class BodyBuilder {
 public:
  BodyBuilder& Int32(std::int32_t value);
  BodyBuilder& Bool(bool value);
  BodyBuilder& String(const std::string& text);
  BodyBuilder& Raw(const Bytes& bytes);
  const Bytes& Body() const { return m_body; }
  operator const Bytes&() const { return m_body; }

 private:
  Bytes m_body;
};

// The body with its 4-byte big-endian length in front.
Bytes FrameOf(const Bytes& body);
// The length prefix alone, for frames that lie about their length.
Bytes LengthPrefix(std::uint32_t length);

class PeerReply {
 public:
  struct Step {
    Bytes bytes;
    bool close = false;
    // Closes with a reset instead of an orderly end.
    bool reset = false;
    std::chrono::milliseconds pauseBefore{0};
    // When set, the step waits until it answers true (at most a few seconds).
    std::function<bool()> when;
  };

  // The framed body in one send.
  static PeerReply Whole(const Bytes& body);
  // The framed body cut at the given offsets of the frame, a pause before every piece after the
  // first.
  static PeerReply Pieces(const Bytes& body, const std::vector<std::size_t>& cuts,
                          std::chrono::milliseconds pause = std::chrono::milliseconds(30));
  // The first `count` bytes of the framed body, then the connection closes.
  static PeerReply CloseAfter(const Bytes& body, std::size_t count);
  // No answer: the request waits until the peer stops.
  static PeerReply Silent() { return PeerReply(); }

  PeerReply& Send(Bytes bytes, std::chrono::milliseconds pauseBefore = {});
  PeerReply& SendWhen(std::function<bool()> when, Bytes bytes);
  PeerReply& Close(std::chrono::milliseconds pauseBefore = {});
  PeerReply& Reset(std::chrono::milliseconds pauseBefore = {});

  std::vector<Step> steps;
};

class ScriptedPeer {
 public:
  using Responder = std::function<PeerReply(const Bytes& requestBody)>;

  ScriptedPeer();
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  std::uint16_t Port() const { return m_port; }
  // Replies to the coming requests, in order of arrival over all connections.
  void Enqueue(PeerReply reply);
  // Forgets the scripted replies not yet used.
  void ClearScript();
  // Answers the requests that find no scripted reply.
  void SetResponder(Responder responder);

  // The request bodies and the exact frames (length prefix included), in order of arrival.
  std::vector<Bytes> Requests() const;
  std::vector<Bytes> RequestFrames() const;
  int ConnectionsAccepted() const;
  int ConnectionsOpen() const;
  bool WaitForRequests(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Waits until the client side has closed or the peer has closed every connection.
  bool WaitForNoConnections(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Closes every accepted connection at once, as a daemon that goes away; with `reset`, as one
  // that crashed (the client's next send fails).
  void CloseConnections(bool reset = false);

  // Writes the port as a daemon locator file does: the decimal number and a line break.
  bool WriteLocatorFile(const std::string& path) const;

  void Stop();

 private:
  struct Connection {
    int socket = -1;
    Bytes pending;
    bool reset = false;
  };
  void Run();
  void Accept();
  // False when the connection is gone.
  bool ReadFrom(Connection& connection);
  bool Answer(Connection& connection, const Bytes& body);
  bool WaitStep(const PeerReply::Step& step);
  bool Stopping() const;

  int m_listenSocket = -1;
  int m_wakeRead = -1;
  int m_wakeWrite = -1;
  std::uint16_t m_port = 0;
  std::thread m_thread;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  bool m_stop = false;
  bool m_closeAll = false;
  bool m_resetAll = false;
  std::deque<PeerReply> m_script;
  Responder m_responder;
  std::vector<Bytes> m_frames;
  int m_accepted = 0;
  int m_open = 0;
  // Owned by the peer's thread.
  std::vector<Connection> m_connections;
};
