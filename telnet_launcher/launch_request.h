#pragma once
// The launcher's command line: the address to connect to (-A) and the name to announce (-O).
//
// Words are separated by blanks only (a run of blanks is one separator; a tab is part of a word).
// A word "-A<value>" or "-O<value>", the letter in either case, sets the address or the name; any
// other word is ignored and a repeated switch overrides the earlier one. The command line counts
// to its first kCommandLineLimit characters, the address to kAddressLimit, the name to kNameLimit.
// Before them, the words of kLauncherLongWords are answered (they begin with "-" and a letter
// other than A or O, which the switches ignore).

#include <string>

#include "platform/program_words.h"

namespace launcher {

constexpr std::size_t kCommandLineLimit = 199;
constexpr std::size_t kAddressLimit = 199;
constexpr std::size_t kNameLimit = 19;

inline constexpr const char* kLauncherProgramName = "TelnetLauncher";

inline constexpr platform::LongWord kLauncherLongWords[] = {
    platform::kHelpWord,
    platform::kVersionWord,
};

std::string LauncherUsage();

struct LaunchRequest {
  std::string address;  // empty when -A is absent
  std::string name;     // empty when -O is absent
};

LaunchRequest ParseLaunchRequest(const std::string& commandLine);

// The program's arguments as the one command line the original platform hands a program: the
// words after the program name, joined by single blanks.
std::string JoinArguments(int argc, const char* const* argv);

}  // namespace launcher
