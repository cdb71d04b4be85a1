#pragma once
// The registry file: ktpmd's registrations kept beside its locator file, so that a daemon started
// again after a crash still sends events to the programs that registered with the one before.
// One line per registration, oldest first, after a header line:
//
//   ktpmd registrations 1
//   <program number> <event port> <process id> <process start time>
//
// The file is replaced whole on every change (atomically); a line that does not read as four
// numbers is skipped, so a damaged file costs only its damaged lines.

#include <string>
#include <string_view>
#include <vector>

#include "daemons/ktpmd/program_registry.h"

namespace ktpmd {

// "ktpmd-registry.dat" in the directory of the locator file at locatorPath.
std::string RegistryFilePath(const std::string& locatorPath);

std::string RegistryFileText(const std::vector<Registration>& registrations);
std::vector<Registration> ParseRegistryFile(std::string_view text);

// A missing file holds nothing; a file that cannot be read also, with the reason in *error.
std::vector<Registration> ReadRegistryFile(const std::string& path, std::string* error);
bool WriteRegistryFile(const std::string& path, const std::vector<Registration>& registrations,
                       std::string* error);

}  // namespace ktpmd
