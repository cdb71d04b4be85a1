#pragma once
// Scenarios that every message facility must pass, run by the poll facility's tests and by the Qt
// facility's tests on the facility installed as platform::Facility() (the socket calls re-arm
// through it). Each scenario makes its own windows and loopback sockets.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_facility.h"
#include "platform/sockets.h"
#include "testing/thread_state.h"
#include "testing/wait_until.h"

namespace platform::testing {

using namespace std::chrono_literals;

// Long enough to see that nothing more arrives, short enough to keep the suite quick.
constexpr std::chrono::milliseconds kQuietTime = 150ms;
constexpr std::chrono::milliseconds kPatience = 5s;

struct Recorder {
  std::vector<Message> messages;
  std::function<void(const Message&)> onMessage;  // runs inside the procedure when set

  std::vector<unsigned> Codes() const {
    std::vector<unsigned> codes;
    for (const Message& message : messages) codes.push_back(ReadinessCode(message.lParam));
    return codes;
  }
};

inline MessageResult RecordingProcedure(WindowHandle window, MessageId message, WParam wParam,
                                        LParam lParam) {
  auto* recorder = static_cast<Recorder*>(Facility().WindowData(window));
  if (recorder == nullptr) return 0;
  Message record{window, message, wParam, lParam};
  recorder->messages.push_back(record);
  if (recorder->onMessage) recorder->onMessage(record);
  return static_cast<MessageResult>(recorder->messages.size());
}

inline WindowHandle MakeRecordingWindow(Recorder& recorder) {
  Facility().RegisterClass("KtTestWnd", RecordingProcedure);  // a second time fails, harmlessly
  WindowHandle window = Facility().CreateWindow("KtTestWnd");
  Facility().SetWindowData(window, &recorder);
  return window;
}

// Waits until the recorder holds `count` messages.
inline bool WaitForCount(Recorder& recorder, std::size_t count,
                         std::chrono::milliseconds patience = kPatience) {
  if (recorder.messages.size() >= count) return true;
  return Facility().NestedWait([&](bool) { return recorder.messages.size() >= count; }, patience);
}

// Lets the facility run for kQuietTime, dispatching whatever comes.
inline void RunQuietly() {
  Facility().NestedWait([](bool) { return false; }, kQuietTime);
}

struct SocketPair {
  int client = -1;
  int server = -1;
  ~SocketPair() {
    if (client >= 0) CloseSocket(client);
    if (server >= 0) close(server);
  }
};

inline SocketPair ConnectedTcpPair() {
  SocketPair pair;
  int listener = BoundLoopbackSocket(SOCK_STREAM, 0);
  EXPECT_GE(listener, 0);
  EXPECT_EQ(listen(listener, 1), 0);
  pair.client = ConnectedLoopbackSocket(BoundPort(listener));
  EXPECT_GE(pair.client, 0);
  pair.server = accept(listener, nullptr, nullptr);
  close(listener);
  return pair;
}

inline void ScenarioPostSendAndDestroy() {
  Recorder recorder;
  WindowHandle window = MakeRecordingWindow(recorder);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(Facility().SendMessage(window, 0x401, 7, 8), 1);  // at once, in this thread

  EXPECT_TRUE(Facility().PostMessage(window, 0x402, 1, 0));
  EXPECT_TRUE(Facility().PostMessage(window, 0x402, 2, 0));
  std::vector<bool> emptyAnswers;
  EXPECT_TRUE(Facility().NestedWait([&](bool queueEmpty) {
    emptyAnswers.push_back(queueEmpty);
    return queueEmpty;
  }));
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_EQ(recorder.messages[1].wParam, 1u);  // posted order kept
  EXPECT_EQ(recorder.messages[2].wParam, 2u);
  EXPECT_EQ(emptyAnswers, (std::vector<bool>{false, false, true}));

  // Destruction sends the destroy message and drops what is still queued for the window.
  Recorder other;
  WindowHandle otherWindow = MakeRecordingWindow(other);
  EXPECT_TRUE(Facility().PostMessage(window, 0x403, 0, 0));
  EXPECT_TRUE(Facility().PostMessage(otherWindow, 0x404, 0, 0));
  EXPECT_TRUE(Facility().DestroyWindow(window));
  ASSERT_EQ(recorder.messages.size(), 4u);
  EXPECT_EQ(recorder.messages[3].message, kDestroyMessage);
  EXPECT_TRUE(WaitForCount(other, 1));
  RunQuietly();
  EXPECT_EQ(recorder.messages.size(), 4u);
  EXPECT_FALSE(Facility().DestroyWindow(window));
  EXPECT_FALSE(Facility().PostMessage(window, 0x405, 0, 0));
  Facility().DestroyWindow(otherWindow);
}

inline void ScenarioNestedWaitsAndTimeout() {
  Recorder recorder;
  WindowHandle window = MakeRecordingWindow(recorder);
  bool innerFinished = false;
  // The first message starts an inner wait that ends with the third; the outer wait's check runs
  // only once the inner one has returned.
  recorder.onMessage = [&](const Message& message) {
    if (message.wParam != 1) return;
    Facility().PostMessage(window, 0x400, 2, 0);
    Facility().PostMessage(window, 0x400, 3, 0);
    innerFinished = Facility().NestedWait(
        [&](bool) { return recorder.messages.back().wParam == 3; }, kPatience);
  };
  Facility().PostMessage(window, 0x400, 1, 0);
  std::vector<std::size_t> outerChecks;
  EXPECT_TRUE(Facility().NestedWait(
      [&](bool) {
        outerChecks.push_back(recorder.messages.size());
        return recorder.messages.size() >= 3;
      },
      kPatience));
  EXPECT_TRUE(innerFinished);
  EXPECT_EQ(outerChecks, (std::vector<std::size_t>{3}));

  recorder.onMessage = nullptr;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Facility().NestedWait([](bool) { return true; }, 50ms));  // nothing ever comes
  EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);  // timers may round a little

  // A message posted from another thread wakes the wait.
  const pid_t waiter = kt_testing::CurrentThreadId();
  std::thread poster([&] {
    // The message comes while the wait below already sleeps.
    EXPECT_TRUE(kt_testing::WaitUntil([&] { return kt_testing::SleepsInPoll(waiter); }));
    Facility().PostMessage(window, 0x400, 4, 0);
  });
  EXPECT_TRUE(WaitForCount(recorder, 4));
  poster.join();
  Facility().DestroyWindow(window);
}

inline void ScenarioTcpReadiness() {
  const MessageId ready = RegisterMessage("wm_TestSocketReady");
  Recorder recorder;
  WindowHandle window = MakeRecordingWindow(recorder);
  SocketPair pair = ConnectedTcpPair();
  ASSERT_GE(pair.server, 0);
  ASSERT_TRUE(Facility().SelectSocketEvents(pair.client, window, ready,
                                            kSocketReadable | kSocketWritable | kSocketClosed));
  EXPECT_TRUE(fcntl(pair.client, F_GETFL) & O_NONBLOCK);

  // Writable at once, and once only.
  ASSERT_TRUE(WaitForCount(recorder, 1));
  EXPECT_EQ(recorder.messages[0].message, ready);
  EXPECT_EQ(recorder.messages[0].wParam, static_cast<WParam>(pair.client));
  EXPECT_EQ(recorder.messages[0].lParam, static_cast<LParam>(kSocketWritable));

  // Readable once until read; a read that leaves data behind brings the next one.
  ASSERT_EQ(send(pair.server, "abc", 3, 0), 3);
  ASSERT_TRUE(WaitForCount(recorder, 2));
  EXPECT_EQ(recorder.Codes().back(), kSocketReadable);
  RunQuietly();
  EXPECT_EQ(recorder.messages.size(), 2u);
  char buffer[8];
  EXPECT_EQ(Recv(pair.client, buffer, 1), 1);
  ASSERT_TRUE(WaitForCount(recorder, 3));
  EXPECT_EQ(Recv(pair.client, buffer, sizeof buffer), 2);
  RunQuietly();
  EXPECT_EQ(recorder.Codes(),
            (std::vector<unsigned>{kSocketWritable, kSocketReadable, kSocketReadable}));

  // Writable again only after a send would have blocked, and once the peer has made room.
  std::vector<char> block(64 * 1024, 'x');
  while (Send(pair.client, block.data(), block.size()) > 0) {
  }
  EXPECT_TRUE(LastSocketError() == EWOULDBLOCK || LastSocketError() == EAGAIN);
  RunQuietly();
  EXPECT_EQ(recorder.messages.size(), 3u);
  std::atomic<bool> drained = false;
  std::thread drainer([&] {
    std::vector<char> sink(256 * 1024);
    fcntl(pair.server, F_SETFL, fcntl(pair.server, F_GETFL) | O_NONBLOCK);
    pollfd incoming{pair.server, POLLIN, 0};
    // Reads whatever the client's last send still pushes through, until writable has been seen.
    while (!drained) {
      while (read(pair.server, sink.data(), sink.size()) > 0) {
      }
      poll(&incoming, 1, 10);
    }
  });
  EXPECT_TRUE(WaitForCount(recorder, 4));
  drained = true;
  drainer.join();
  EXPECT_EQ(recorder.Codes().back(), kSocketWritable);

  // Data sent just before the close is reported first; closed comes once, after it is read.
  ASSERT_EQ(send(pair.server, "z", 1, 0), 1);
  close(pair.server);
  pair.server = -1;
  ASSERT_TRUE(WaitForCount(recorder, 5));
  EXPECT_EQ(recorder.Codes().back(), kSocketReadable);
  EXPECT_EQ(Recv(pair.client, buffer, sizeof buffer), 1);
  ASSERT_TRUE(WaitForCount(recorder, 6));
  EXPECT_EQ(recorder.Codes().back(), kSocketClosed);
  EXPECT_EQ(Recv(pair.client, buffer, sizeof buffer), 0);
  RunQuietly();
  EXPECT_EQ(recorder.messages.size(), 6u);
  Facility().DestroyWindow(window);
}

inline void ScenarioUdpReadinessOffAndOn() {
  const MessageId event = RegisterMessage("wm_TestEvent");
  Recorder recorder;
  WindowHandle window = MakeRecordingWindow(recorder);
  int receiver = BoundLoopbackSocket(SOCK_DGRAM, 0);
  ASSERT_GE(receiver, 0);
  int sender = NewSocket(SOCK_DGRAM);
  const sockaddr_in address = LoopbackAddress(BoundPort(receiver));
  auto sendDatagram = [&](const char* text) {
    ASSERT_GT(sendto(sender, text, std::strlen(text), 0,
                     reinterpret_cast<const sockaddr*>(&address), sizeof address),
              0);
  };
  ASSERT_TRUE(Facility().SelectSocketEvents(receiver, window, event, kSocketReadable));

  // One readable message per datagram, each after the read of the one before.
  sendDatagram("one");
  sendDatagram("two");
  char buffer[64];
  std::vector<std::string> read;
  recorder.onMessage = [&](const Message&) {
    ssize_t size = RecvFrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr);
    read.emplace_back(buffer, size > 0 ? size : 0);
  };
  ASSERT_TRUE(WaitForCount(recorder, 2));
  RunQuietly();
  EXPECT_EQ(read, (std::vector<std::string>{"one", "two"}));

  // Switched off: a datagram waits in the socket, and is signalled once switched on again.
  ASSERT_TRUE(Facility().SelectSocketEvents(receiver, window, event, 0));
  sendDatagram("three");
  RunQuietly();
  EXPECT_EQ(recorder.messages.size(), 2u);
  ASSERT_TRUE(Facility().SelectSocketEvents(receiver, window, event, kSocketReadable));
  ASSERT_TRUE(WaitForCount(recorder, 3));
  EXPECT_EQ(read.back(), "three");

  // Switching off also withdraws a readiness message that is queued but not yet dispatched:
  // the handler of whichever socket comes first switches the other one off.
  int second = BoundLoopbackSocket(SOCK_DGRAM, 0);
  ASSERT_GE(second, 0);
  const sockaddr_in secondAddress = LoopbackAddress(BoundPort(second));
  ASSERT_TRUE(Facility().SelectSocketEvents(receiver, window, event, 0));
  sendDatagram("four");
  ASSERT_GT(sendto(sender, "five", 4, 0, reinterpret_cast<const sockaddr*>(&secondAddress),
                   sizeof secondAddress),
            0);
  // Both datagrams are waiting when the next poll runs.
  std::array<pollfd, 2> waiting{pollfd{receiver, POLLIN, 0}, pollfd{second, POLLIN, 0}};
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return poll(waiting.data(), waiting.size(), 0) == 2; }));
  recorder.onMessage = [&](const Message& message) {
    int first = static_cast<int>(message.wParam);
    Facility().SelectSocketEvents(first == receiver ? second : receiver, window, event, 0);
  };
  ASSERT_TRUE(Facility().SelectSocketEvents(receiver, window, event, kSocketReadable));
  ASSERT_TRUE(Facility().SelectSocketEvents(second, window, event, kSocketReadable));
  RunQuietly();
  EXPECT_EQ(recorder.messages.size(), 4u);
  CloseSocket(second);

  // A closed socket is forgotten.
  CloseSocket(receiver);
  close(sender);
  EXPECT_FALSE(Facility().SelectSocketEvents(receiver, window, event, kSocketReadable));
  Facility().DestroyWindow(window);
}

}  // namespace platform::testing
