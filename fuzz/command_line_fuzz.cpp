// The splitter that turns ktpmd's command line (procedure 7's reply) into the words of a program
// to start. Any text splits without a fault into words that hold no separator unless quoted; and
// whatever argument ktpmd quotes into a command line comes back from the split as exactly one
// word, itself, so that no caller's argument can add words or options of its own.
//
// Input: byte 0 picks a template; the rest is the text to split and, cut at byte 0's place, the
// argument.

#include <cstdint>
#include <string>
#include <vector>

#include "daemons/ktpmd/program_table.h"
#include "fuzz/fuzz_check.h"
#include "platform/process.h"

namespace {

using fuzz::Check;

// Templates a programs file might hold; each splits into the words before and after "%1".
struct Template {
  const char* text;
  std::vector<std::string> before, after;
};
const Template kTemplates[] = {
    {"xdg-open %1", {"xdg-open"}, {}},
    {"viewer --file %1 --quiet", {"viewer", "--file"}, {"--quiet"}},
    {"\"/opt/my tools/show\" %1", {"/opt/my tools/show"}, {}},
    {"tool", {"tool"}, {}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  for (const std::string& word : platform::SplitCommandLine(text)) {
    // A word is never empty unless quotes made it so, and holds no blank that no quote allowed.
    Check(!word.empty() || text.find('"') != std::string::npos);
    if (text.find('"') == std::string::npos) {
      Check(word.find(' ') == std::string::npos && word.find('\t') == std::string::npos);
    }
  }

  // NUL cannot travel in a command line (the caller's argument is a C string).
  const std::string argument = text.substr(0, text.find('\0'));
  const Template& chosen = kTemplates[data[0] % std::size(kTemplates)];
  ktpmd::ProgramTable table;
  table.Set(1, chosen.text);
  const std::optional<std::string> commandLine = table.CommandLine(1, argument);
  Check(commandLine.has_value());
  std::vector<std::string> expected = chosen.before;
  // A template without "%1" takes a non-empty argument at its end.
  const bool placed = std::string(chosen.text).find("%1") != std::string::npos;
  if (placed || !argument.empty()) expected.push_back(argument);
  expected.insert(expected.end(), chosen.after.begin(), chosen.after.end());
  Check(platform::SplitCommandLine(*commandLine) == expected);
  return 0;
}
