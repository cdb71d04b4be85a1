/*
 * Picks telnet's window by process and title in one pass over a list it is given.
 */
#include "telnet_launcher/telnet_window_match.h"

#include <algorithm>

namespace launcher {

bool TitleNamesTelnet(const std::string& title) {
  std::string lower = title.substr(0, kTitleLimit);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    // Folds ASCII letters only, so the locale has no say.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return lower.find("telnet") != std::string::npos;
}

std::optional<unsigned long> FindTelnetWindow(const std::vector<TopLevelWindow>& windows,
                                              pid_t telnetPid) {
  for (const TopLevelWindow& window : windows) {
    // Without the check for a positive id, a telnetPid of -1 would match windows of unknown owner.
    if (window.pid == telnetPid && telnetPid > 0 && TitleNamesTelnet(window.title))
      return window.id;
  }
  return std::nullopt;
}

}  // namespace launcher
