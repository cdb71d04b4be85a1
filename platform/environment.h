#pragma once
// Environment variables and the directories that stand in for the original platform's.

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> GetEnvironment(const char* name);

// This machine's host name; empty when it cannot be read.
std::string HostName();

// The directory that stands in for the Windows directory, where "drelman.ini" and "KTREG.INI"
// live: $KT_PROFILE_DIR when set, else $XDG_CONFIG_HOME/quillon/, else ~/.config/quillon/.
// Always ends with "/".
std::string ProfileDirectory();

// The directory of the daemons' locator files: the value of $TEMP as it stands (no separator
// added) when set; else $XDG_RUNTIME_DIR/ when set and not empty; else DefaultLocatorDirectory().
// Whether it may be trusted is locator_directory.h's concern.
std::string LocatorDirectory();
// "/tmp/quillon-<uid>/": the user's own directory when neither variable is set.
std::string DefaultLocatorDirectory();

// The installation-directory default: ~/tavrin/ (ends with "/").
std::string DefaultInstallDirectory();

}  // namespace platform
