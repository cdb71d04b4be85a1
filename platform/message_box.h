#pragma once
// Message boxes through one call. The GUI programs install a presenter that shows a QMessageBox;
// scripted runs of any program install the one of platform/scripted_message_boxes.h; without one
// the caption and text go to stderr; tests install platform::testing::RecordedMessageBoxes. The
// presenter is process-wide and may be replaced at any time; a box in progress keeps the one it
// started with.

#include <functional>
#include <string>

namespace platform {

enum MessageBoxStyle : unsigned {
  kBoxOk = 0x0,
  kBoxOkCancel = 0x1,
  kBoxYesNoCancel = 0x3,
  kBoxYesNo = 0x4,
  kBoxIconError = 0x10,
  kBoxIconQuestion = 0x20,
  kBoxIconWarning = 0x30,
  kBoxIconInformation = 0x40,
};

enum MessageBoxAnswer : int {
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

// The window that owns a box, as the GUI presenter understands it (a QWidget* on Qt: make it with
// platform::BoxOwnerOf); null for a box without an owner.
using BoxOwner = void*;

struct MessageBoxRequest {
  BoxOwner owner = nullptr;
  std::string text;
  std::string caption;
  unsigned style = kBoxOk;
  bool operator==(const MessageBoxRequest&) const = default;
};

using MessageBoxPresenter = std::function<int(const MessageBoxRequest& request)>;

// Shows the box and returns the answer; the default presenter writes "caption: text" to stderr and
// answers OK (or Yes for a yes/no box).
int ShowMessageBox(const MessageBoxRequest& request);
// A box without an owner.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned style);
// Replaces the presenter; an empty function restores the default. Returns the one it replaced.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace platform
