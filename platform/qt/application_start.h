#pragma once
// The GUI programs' QApplication, made so that a window system that cannot be reached ends the
// program with one line of its own on stderr and exit status 1, where Qt would print its plugin
// diagnostics and abort.
//
// Qt's messages while the application is made are held back; once it is made they go on to the
// handler that was in place before, in their order. When Qt gives up instead, a request that needs
// a display server (the X server, Wayland: platform/window_system_request.h) gets
// CannotOpenDisplayLine; any other platform gets Qt's own messages, then exit status 1.

#include <QApplication>
#include <memory>
#include <string_view>

#include "platform/argument_vector.h"

namespace platform {

// `arguments` must outlive the application; `programName` names the program in the line.
std::unique_ptr<QApplication> MakeApplicationOrExit(std::string_view programName,
                                                    ArgumentVector& arguments);

}  // namespace platform
