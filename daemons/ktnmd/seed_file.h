#pragma once
// The seed file fills a store without any other tool: an INI text of "[section]" lines and
// "key=value" lines. Blank lines and lines starting with ';' or '#' are skipped; blanks around
// names and values are dropped; CR LF and LF line ends are both read. A section named "Unit:NAME"
// describes the unit NAME; every other section holds settings.
//
// ParseSeed only checks the shape of the text; what the entries mean is SeedImport's concern.
// Errors name the line: "seed.ini:7: a key=value line outside any section".

#include <string>
#include <string_view>
#include <vector>

namespace ktnmd {

struct SeedEntry {
  std::string key;
  std::string value;
  int line = 0;
};

struct SeedSection {
  std::string name;
  int line = 0;
  std::vector<SeedEntry> entries;
};

// `source` names the text in error messages.
bool ParseSeed(std::string_view text, const std::string& source, std::vector<SeedSection>& sections,
               std::string* error);

}  // namespace ktnmd
