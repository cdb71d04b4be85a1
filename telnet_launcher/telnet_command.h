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

// True when the address gives telnet what its command line takes after the options, a host and at
// most a port. The command line is split at blanks and tabs, and a tab can reach the address (only
// blanks separate the launcher's own switches), so "host<TAB>port" is two words. Refused: more
// than two words, a word that begins with "-" (telnet would take it as an option; -n names a file
// that telnet writes) and a double quote (it would regroup the words).
bool IsPlainAddress(const std::string& address);

}  // namespace launcher
