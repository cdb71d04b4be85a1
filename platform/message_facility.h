#pragma once
// The message facility: registered messages, hidden message windows, posted and sent messages,
// socket readiness delivered as posted messages, and the nested wait.
//
// One facility serves the whole process and runs on its one user-interface thread. The runtime
// library talks to nothing else for its windows and readiness; the poll(2) implementation serves
// the command-line tools, the daemons' clients and the tests, the Qt implementation the GUI
// programs. Window classes, windows and registered messages are kept here, in the shared base; the
// queue, the waiting and the readiness sources belong to the implementation.
//
// Socket readiness follows the original platform's one-shot rule: after a readable notification,
// the next one comes only after the program has read from the socket through platform::Recv or
// platform::RecvFrom; after a writable notification, the next one comes only after a
// platform::Send has failed with EWOULDBLOCK; a closed notification comes once.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

using WindowHandle = std::uint32_t;  // 0 names no window
using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MessageResult = std::intptr_t;
using WindowProcedure = MessageResult (*)(WindowHandle window, MessageId message, WParam wParam,
                                          LParam lParam);

// Sent (not posted) to a window's procedure while the window is being destroyed.
constexpr MessageId kDestroyMessage = 0x0002;

// Readiness codes, carried in the low 16 bits of a readiness message's lParam; the high 16 bits
// carry the socket error (0 when none). wParam carries the socket.
constexpr unsigned kSocketReadable = 0x01;
constexpr unsigned kSocketWritable = 0x02;
constexpr unsigned kSocketClosed = 0x20;

inline unsigned ReadinessCode(LParam lParam) {
  return static_cast<unsigned>(lParam) & 0xFFFF;
}
inline int ReadinessError(LParam lParam) {
  return static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFFFF);
}

// The same name gives the same number, process-wide, from 0xC000 up.
MessageId RegisterMessage(const std::string& name);

struct Message {
  WindowHandle window = 0;
  MessageId message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

class MessageFacility {
 public:
  virtual ~MessageFacility();

  // A second registration of the same class name fails.
  bool RegisterClass(const std::string& className, WindowProcedure procedure);
  // A hidden window of a registered class; 0 when the class is unknown.
  WindowHandle CreateWindow(const std::string& className);
  // Sends kDestroyMessage to the procedure, stops the window's socket notifications and forgets
  // the window; messages still queued for it are dropped. False for an unknown window.
  bool DestroyWindow(WindowHandle window);
  bool IsWindow(WindowHandle window) const;
  // The one pointer of per-window data.
  void SetWindowData(WindowHandle window, void* data);
  void* WindowData(WindowHandle window) const;

  // Runs the window's procedure at once, in this thread. 0 for an unknown window.
  MessageResult SendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
  // Appends to the thread's queue; may be called from any thread. False for an unknown window.
  virtual bool PostMessage(WindowHandle window, MessageId message, WParam wParam,
                           LParam lParam) = 0;

  // Asks for readiness messages for the socket: `message` posted to `window` for every event in
  // `events` (kSocketReadable | kSocketWritable | kSocketClosed), each armed afresh. An empty set
  // switches notifications off. Makes the socket non-blocking. False when the socket is not valid,
  // or when events are asked for a window that does not exist.
  bool SelectSocketEvents(int socket, WindowHandle window, MessageId message, unsigned events);
  // Called by the socket calls of platform/sockets.h: the program has acted on `event`.
  virtual void RearmSocketEvent(int socket, unsigned event) = 0;
  // Called when a socket is closed: forgets its notifications.
  virtual void ForgetSocket(int socket) = 0;

  // The nested wait: blocks until the thread has a message, then dispatches every pending message
  // one by one. `finished` is asked after each dispatched message with queueEmpty false, and with
  // queueEmpty true once the queue has run dry; the wait ends when it answers true (returns true)
  // or when the timeout passes (returns false). Other input of the program keeps flowing.
  virtual bool NestedWait(const std::function<bool(bool queueEmpty)>& finished,
                          std::optional<std::chrono::milliseconds> timeout = std::nullopt) = 0;

 protected:
  // Runs the procedure of the message's window; a message for a destroyed window is dropped.
  void Dispatch(const Message& message);
  // Records a selection that SelectSocketEvents has checked: the socket is valid and
  // non-blocking, and the window exists whenever `events` is not empty.
  virtual void WatchSocket(int socket, WindowHandle window, MessageId message, unsigned events) = 0;
  // Called by DestroyWindow after the destroy message has run and before the window is
  // forgotten: the implementation stops the window's socket notifications and drops the messages
  // still queued for it.
  virtual void WindowDestroyed(WindowHandle window) { (void)window; }

 private:
  struct Window {
    std::string className;
    WindowProcedure procedure = nullptr;
    void* data = nullptr;
    bool destroying = false;  // a destroy message for it is running
  };
  // Windows may be looked up from any thread (PostMessage); procedures never run under the lock.
  mutable std::mutex m_windowsMutex;
  std::map<std::string, WindowProcedure> m_classes;
  std::map<WindowHandle, Window> m_windows;
  WindowHandle m_nextHandle = 0x1000;
};

// The process-wide facility, chosen once. When none was installed, the poll(2) facility is
// installed on first use. A GUI program installs the Qt facility before the first use, at the
// start of main: installing a facility once one has been used aborts the program with a message
// on stderr, since the windows, sockets and waits of the first one would be left behind.
// Installing nothing (nullptr) drops the facility with everything in it and makes the next use a
// first use again; test fixtures do that between cases, programs never.
MessageFacility& Facility();
void InstallFacility(std::unique_ptr<MessageFacility> facility);

}  // namespace platform
