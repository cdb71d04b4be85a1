/*
 * Settles which platform and display a Qt program asks for, and whether that platform needs a
 * display server. ReadWindowSystemRequest starts from the variables and lets options overwrite
 * them; NeedsDisplayServer then goes through the resulting platform list.
 */
#include "platform/window_system_request.h"

namespace platform {
namespace {

// Qt takes its options with one dash or two.
bool IsQtOption(const std::string& argument, std::string_view name) {
  std::string_view text = argument;
  if (text.starts_with("--")) text.remove_prefix(1);
  // Two dashes have been cut to one by now. The length test comes first: it rejects -platformx and
  // also makes text[0] valid, as an empty argument never passes it.
  return text.size() == name.size() + 1 && text[0] == '-' && text.substr(1) == name;
}

}  // namespace

bool WindowSystemRequest::NeedsDisplayServer() const {
  if (platform.empty()) return true;
  std::string_view rest = platform;
  while (true) {
    // For offscreen;xcb the first round sees offscreen and the second xcb, which decides. Without
    // a further separator, end is npos and substr takes the whole rest.
    const std::size_t end = rest.find(';');
    const std::string_view name = rest.substr(0, end);
    if (name == "xcb" || name.starts_with("wayland")) return true;
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

WindowSystemRequest ReadWindowSystemRequest(const std::vector<std::string>& arguments,
                                            const char* platformVariable,
                                            const char* displayVariable) {
  WindowSystemRequest request;
  if (platformVariable != nullptr) request.platform = platformVariable;
  if (displayVariable != nullptr) request.display = displayVariable;
  // Stops before the last argument, which has no value after it. Taking a value also steps over
  // it, so it is not read as an option itself.
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (IsQtOption(arguments[i], "platform")) {
      request.platform = arguments[++i];
    } else if (IsQtOption(arguments[i], "display")) {
      request.display = arguments[++i];
    }
  }
  return request;
}

std::string CannotOpenDisplayLine(std::string_view programName, std::string_view display) {
  std::string line(programName);
  line += ": cannot open display \"";
  line += display;
  line += "\": set DISPLAY or run under xvfb-run";
  return line;
}

}  // namespace platform
