#pragma once
// Runs a function inside the next nested wait of the message facility: Post queues it behind the
// messages already posted, so that a test can act while a call waits (close the connection,
// destroy its window, fake a notification). One hidden window per object; the function runs once.

#include <functional>

#include "platform/message_facility.h"

class WaitTask {
 public:
  WaitTask();
  ~WaitTask();
  WaitTask(const WaitTask&) = delete;
  WaitTask& operator=(const WaitTask&) = delete;

  void Post(std::function<void()> task);
  bool Ran() const { return m_ran; }

 private:
  static platform::MessageResult Procedure(platform::WindowHandle window,
                                           platform::MessageId message, platform::WParam,
                                           platform::LParam);
  platform::WindowHandle m_window = 0;
  std::function<void()> m_task;
  bool m_ran = false;
};
