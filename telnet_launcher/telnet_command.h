#pragma once
// The command line that starts the system's telnet in a terminal window.
//
// The template comes from $KT_TELNET_COMMAND (default kDefaultTelnetCommand) and is followed by a
// blank and the address; an empty address leaves the trailing blank, which starts telnet without a
// host. The line is run without a shell, split into words by the platform's rules.

#include <string>

namespace launcher {

inline constexpr const char* kDefaultTelnetCommand = "xterm -T telnet -e telnet";

// $KT_TELNET_COMMAND when set and not empty, else the default.
std::string TelnetCommandTemplate();

std::string BuildTelnetCommand(const std::string& commandTemplate, const std::string& address);

// True when the address is one plain argument for telnet: no tab or double quote, which would
// split or regroup the command line, and no leading "-", which telnet would take as its options
// (an option such as -n names a file that telnet writes).
bool IsPlainAddress(const std::string& address);

}  // namespace launcher
