#pragma once
// Message boxes of the GUI programs. At start a GUI program installs its presenter: the scripted
// one when $KT_MESSAGE_BOX_LOG or $KT_MESSAGE_BOX_ANSWERS is set (no box is shown), else one that
// shows a real modal QMessageBox. Our messages keep flowing while a box is open.
//
// The real box shows the text as plain text, the caption as its title exactly as given, the
// buttons of the style with the first one as default, and its icon. Escape and the window's close
// button give the answer of the last button (OK, Cancel, Cancel), except on a yes/no box, which
// they leave open until one of its buttons is clicked. Without a QApplication (a QCoreApplication
// only) the box goes to stderr as on the command line.

#include <string>

#include "platform/message_box.h"

class QWidget;

namespace platform {

// The presenter of a GUI program; needs a QApplication that lives longer than its use.
void InstallQtMessageBoxPresenter();

// The owner handle of a box owned by `window`; null gives a box without an owner.
inline BoxOwner BoxOwnerOf(QWidget* window) {
  return static_cast<void*>(window);
}

// A box owned by `owner` (none when null) through the installed presenter: the caption as window
// title, exactly as given; the buttons and icon of `style`. Returns the answer.
int ShowOwnedMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                        unsigned style);

}  // namespace platform
