/*
 * Stores a function in the object and posts a message to its hidden window; when the facility
 * dispatches that message, the window procedure finds the object through the window data and runs
 * the function.
 */
#include "runtime/testing/wait_task.h"

#include <utility>

namespace {

constexpr const char* kClassName = "KtTestWaitTask";

platform::MessageId TaskMessage() {
  static const platform::MessageId message = platform::RegisterMessage("wm_TestWaitTask");
  return message;
}

}  // namespace

WaitTask::WaitTask() {
  platform::MessageFacility& facility = platform::Facility();
  facility.RegisterClass(kClassName, Procedure);  // fails harmlessly when already registered
  m_window = facility.CreateWindow(kClassName);
  facility.SetWindowData(m_window, this);
}

WaitTask::~WaitTask() {
  // Cleared first, so a message handled during destruction finds no object.
  platform::Facility().SetWindowData(m_window, nullptr);
  platform::Facility().DestroyWindow(m_window);
}

void WaitTask::Post(std::function<void()> task) {
  // One slot only: posting again before the task has run replaces it.
  m_task = std::move(task);
  m_ran = false;
  platform::Facility().PostMessage(m_window, TaskMessage(), 0, 0);
}

platform::MessageResult WaitTask::Procedure(platform::WindowHandle window,
                                            platform::MessageId message, platform::WParam,
                                            platform::LParam) {
  auto* self = static_cast<WaitTask*>(platform::Facility().WindowData(window));
  if (self == nullptr || message != TaskMessage() || !self->m_task) return 0;
  // Emptied before the call, so the task may itself Post another one without losing it.
  auto task = std::move(self->m_task);
  self->m_task = nullptr;
  self->m_ran = true;
  task();
  return 0;
}
