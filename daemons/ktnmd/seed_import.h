#pragma once
// Importing a seed file (see seed_file.h) into a store, all or nothing in one transaction.
//
// In a settings section a value that reads whole as a decimal number is stored as an integer,
// anything else as a text. A "[Unit:NAME]" section stores the unit NAME (1 to 8 characters, the
// width of the alarm log's unit column) with the attributes Address, Model and Gateway (texts),
// Type and Status (0..255) and Dlci1 .. Dlci5 (0..65535); a missing attribute is empty or 0.
// Existing settings and units that the seed does not name are kept; the ones it names are
// replaced.

#include <string>
#include <vector>

#include "daemons/ktnmd/nm_store.h"
#include "daemons/ktnmd/seed_file.h"

namespace ktnmd {

constexpr std::size_t kUnitNameLimit = 8;
// A seed value longer than this is refused; settings are short.
constexpr std::size_t kSeedValueLimit = 1024;

bool ImportSeed(NmStore& store, const std::vector<SeedSection>& sections, const std::string& source,
                std::string* error);
// Reads, parses and imports the file at path.
bool ImportSeedFile(NmStore& store, const std::string& path, std::string* error);

}  // namespace ktnmd
