/*
 * Both ShowMessageBox forms end in the installed presenter or, when there is none, in a line on
 * stderr and the default answer. A mutex guards the one presenter that all threads share.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/message_box_style.h"

namespace platform {
namespace {

int AnswerOnStderr(const MessageBoxRequest& request) {
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  std::fflush(stderr);
  return DefaultAnswer(ButtonsOf(request.style));
}

std::mutex g_presenterMutex;
MessageBoxPresenter g_presenter;

}  // namespace

int ShowMessageBox(const MessageBoxRequest& request) {
  MessageBoxPresenter presenter;
  {
    std::lock_guard lock(g_presenterMutex);
    // Copied so that the call runs without the lock: a presenter may show another box or replace
    // itself.
    presenter = g_presenter;
  }
  return presenter ? presenter(request) : AnswerOnStderr(request);
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned style) {
  return ShowMessageBox(MessageBoxRequest{nullptr, text, caption, style});
}

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  std::lock_guard lock(g_presenterMutex);
  MessageBoxPresenter previous = std::move(g_presenter);
  g_presenter = std::move(presenter);
  // Returned so that a caller can put it back later.
  return previous;
}

}  // namespace platform
