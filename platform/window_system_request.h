#pragma once
// What a Qt program asks of the window system, read from its command line and environment before
// Qt starts, so that a program that cannot reach its display can say so in its own words.
//
// As Qt reads them: the platform from the last "-platform NAME" (or "--platform NAME") among the
// arguments, else $QT_QPA_PLATFORM, else Qt's default, the X server; the display from
// "-display NAME", else $DISPLAY. A platform may be a ";"-separated list that Qt tries in turn.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WindowSystemRequest {
  // Empty: Qt's default.
  std::string platform;
  std::string display;

  // True for the X server and Wayland, which a program reaches through its display; false for
  // offscreen, minimal, a frame buffer and the like.
  bool NeedsDisplayServer() const;
};

// `arguments` are those after the program's path; a null variable counts as unset.
WindowSystemRequest ReadWindowSystemRequest(const std::vector<std::string>& arguments,
                                            const char* platformVariable,
                                            const char* displayVariable);

// `PROGRAM: cannot open display "DISPLAY": set DISPLAY or run under xvfb-run`, without a newline.
std::string CannotOpenDisplayLine(std::string_view programName, std::string_view display);

}  // namespace platform
