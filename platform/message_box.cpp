#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

int AnswerOnStderr(const std::string& text, const std::string& caption, unsigned style) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  const unsigned buttons = style & 0xF;
  return (buttons == kBoxYesNo || buttons == kBoxYesNoCancel) ? kAnswerYes : kAnswerOk;
}

std::mutex g_presenterMutex;
MessageBoxPresenter g_presenter;

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned style) {
  MessageBoxPresenter presenter;
  {
    std::lock_guard lock(g_presenterMutex);
    presenter = g_presenter;
  }
  return presenter ? presenter(text, caption, style) : AnswerOnStderr(text, caption, style);
}

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  std::lock_guard lock(g_presenterMutex);
  MessageBoxPresenter previous = std::move(g_presenter);
  g_presenter = std::move(presenter);
  return previous;
}

}  // namespace platform
