#pragma once
// Finding the telnet window among the top-level windows.
//
// A window matches when it belongs to the started process and its title, of which the first
// kTitleLimit characters count, contains "telnet" in any letter case. The windows are taken in
// the platform's order and the first match wins.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace launcher {

constexpr std::size_t kTitleLimit = 79;

struct TopLevelWindow {
  unsigned long id = 0;
  pid_t pid = -1;  // -1 when the window does not tell its process
  std::string title;
};

bool TitleNamesTelnet(const std::string& title);

std::optional<unsigned long> FindTelnetWindow(const std::vector<TopLevelWindow>& windows,
                                              pid_t telnetPid);

}  // namespace launcher
