/*
 * Keeps the window classes and windows of a message facility, and the one facility the process
 * uses. A class names a procedure, a window copies it from its class, and messages reach it
 * through SendMessage. Procedures are called with the windows' lock released, so they may call
 * back into the facility. Socket watching and the clean-up after a destroyed window are left to
 * the WatchSocket and WindowDestroyed hooks.
 */
#include "platform/message_facility.h"

#include <cstdio>
#include <cstdlib>

#include "platform/poll_message_facility.h"
#include "platform/socket_readiness.h"

namespace platform {

MessageFacility::~MessageFacility() = default;

bool MessageFacility::RegisterClass(const std::string& className, WindowProcedure procedure) {
  if (procedure == nullptr) return false;
  std::lock_guard lock(m_windowsMutex);
  // A name registered twice keeps its first procedure, and the second call returns false.
  return m_classes.emplace(className, procedure).second;
}

WindowHandle MessageFacility::CreateWindow(const std::string& className) {
  std::lock_guard lock(m_windowsMutex);
  auto found = m_classes.find(className);
  // Handle 0 means failure, so it is never given to a window.
  if (found == m_classes.end()) return 0;
  // Handles are never reused, so a stale handle in a queued message cannot reach a new window.
  if (m_nextHandle == 0) return 0;
  WindowHandle handle = m_nextHandle++;
  m_windows.emplace(handle, Window{className, found->second, nullptr, false});
  return handle;
}

bool MessageFacility::DestroyWindow(WindowHandle window) {
  WindowProcedure procedure = nullptr;
  {
    std::lock_guard lock(m_windowsMutex);
    auto found = m_windows.find(window);
    if (found == m_windows.end() || found->second.destroying) return false;
    // The mark makes a nested or concurrent DestroyWindow for this handle return false, so the
    // destroy message is sent once.
    found->second.destroying = true;
    procedure = found->second.procedure;
  }
  // The window is still in the map here, so its procedure can reach its data while handling the
  // message; the entry goes only after WindowDestroyed.
  procedure(window, kDestroyMessage, 0, 0);
  WindowDestroyed(window);
  std::lock_guard lock(m_windowsMutex);
  m_windows.erase(window);
  return true;
}

bool MessageFacility::SelectSocketEvents(int socket, WindowHandle window, MessageId message,
                                         unsigned events) {
  // A call that selects no events skips the window check, so it also gets through for a window
  // that is already gone.
  if ((events & kSocketAllEvents) != 0 && !IsWindow(window)) return false;
  if (!MakeNonBlocking(socket)) return false;
  WatchSocket(socket, window, message, events);
  return true;
}

bool MessageFacility::IsWindow(WindowHandle window) const {
  std::lock_guard lock(m_windowsMutex);
  return m_windows.count(window) != 0;
}

void MessageFacility::SetWindowData(WindowHandle window, void* data) {
  std::lock_guard lock(m_windowsMutex);
  auto found = m_windows.find(window);
  if (found != m_windows.end()) found->second.data = data;
}

void* MessageFacility::WindowData(WindowHandle window) const {
  std::lock_guard lock(m_windowsMutex);
  auto found = m_windows.find(window);
  // Null means either no such window or no data set.
  return found == m_windows.end() ? nullptr : found->second.data;
}

MessageResult MessageFacility::SendMessage(WindowHandle window, MessageId message, WParam wParam,
                                           LParam lParam) {
  WindowProcedure procedure = nullptr;
  {
    std::lock_guard lock(m_windowsMutex);
    auto found = m_windows.find(window);
    // A message for a destroyed window is dropped; its 0 looks the same as a procedure's own 0.
    if (found == m_windows.end()) return 0;
    procedure = found->second.procedure;
  }
  // Runs on the calling thread and returns when the procedure does, with no queue between.
  return procedure(window, message, wParam, lParam);
}

void MessageFacility::Dispatch(const Message& message) {
  SendMessage(message.window, message.message, message.wParam, message.lParam);
}

namespace {

std::mutex g_facilityMutex;
std::unique_ptr<MessageFacility> g_facility;
// Facility() has been called since the last install of nothing.
bool g_facilityUsed = false;

}  // namespace

MessageFacility& Facility() {
  std::lock_guard lock(g_facilityMutex);
  // Without an installed facility the first use creates the poll one. The reference returned stays
  // valid until InstallFacility replaces the object.
  if (!g_facility) g_facility = MakePollMessageFacility();
  g_facilityUsed = true;
  return *g_facility;
}

void InstallFacility(std::unique_ptr<MessageFacility> facility) {
  // The replaced facility is destroyed after the lock is released: its destruction may post.
  std::unique_ptr<MessageFacility> previous;
  std::lock_guard lock(g_facilityMutex);
  // Installing nothing is allowed even after use, and so is replacing a facility that nobody has
  // fetched yet.
  if (facility && g_facilityUsed) {
    // Windows, sockets and waits already live in the facility in use; a program that went on
    // would freeze its windows during every call, or lose its readiness messages.
    std::fputs(
        "InstallFacility: a message facility is already in use; a program installs its facility "
        "before the first use of the platform layer (a GUI program installs the Qt facility at "
        "the start of main)\n",
        stderr);
    std::abort();
  }
  previous = std::move(g_facility);
  g_facility = std::move(facility);
  // Starts afresh: after installing nothing, a new facility may be installed, or the next
  // Facility() call makes a poll one.
  g_facilityUsed = false;
}

}  // namespace platform
