// ktpmd's programs file: any text loads or is refused naming its first bad line, and every entry
// it loads gives command lines in which the caller's argument is exactly one word of its own, in
// the place of each "%1" that stands as a word, or after the template when it has none.
//
// Input: the file's text up to the first NUL; after it, the argument (up to a second NUL).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "daemons/ktpmd/program_table.h"
#include "fuzz/fuzz_check.h"
#include "platform/process.h"
#include "platform/strict_decimal.h"

namespace {

using fuzz::Check;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The entries as the file's lines give them, the last one of a number winning.
std::map<std::int32_t, std::string> Entries(const std::string& text) {
  std::map<std::int32_t, std::string> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const std::size_t equals = line.find('=');
    Check(equals != std::string::npos);
    const std::string number = Trimmed(line.substr(0, equals));
    const std::optional<std::int32_t> program = platform::ParseDecimalInt32(number);
    Check(program.has_value());
    entries[*program] = Trimmed(line.substr(equals + 1));
  }
  return entries;
}

// The words a template must give, or nothing when its quoting is its own business (quotes or
// backslashes, a "%1" inside a word).
std::optional<std::vector<std::string>> ExpectedWords(const std::string& commandTemplate,
                                                      const std::string& argument) {
  if (commandTemplate.find_first_of("\"\\\x01") != std::string::npos) return std::nullopt;
  // Each "%1" becomes a byte that no template holds, to be found among the words.
  std::string marked;
  int markers = 0;
  for (std::size_t i = 0; i < commandTemplate.size(); ++i) {
    if (commandTemplate.compare(i, 2, "%1") == 0) {
      marked += '\x01';
      ++markers;
      ++i;
    } else {
      marked += commandTemplate[i];
    }
  }
  std::vector<std::string> words = platform::SplitCommandLine(marked);
  int wholeMarkers = 0;
  for (std::string& word : words) {
    if (word == "\x01") {
      word = argument;
      ++wholeMarkers;
    }
  }
  if (wholeMarkers != markers) return std::nullopt;
  if (markers == 0 && !argument.empty()) words.push_back(argument);
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string text = input.substr(0, nul);
  std::string argument;
  if (nul != std::string::npos) {
    argument = input.substr(nul + 1);
    argument = argument.substr(0, argument.find('\0'));
  }

  ktpmd::ProgramTable table;
  std::string error;
  if (!table.LoadText(text, "programs", &error)) {
    Check(error.rfind("programs:", 0) == 0);
    Check(error.find(": expected NUMBER=COMMAND") != std::string::npos);
    return 0;
  }
  for (const auto& [program, commandTemplate] : Entries(text)) {
    const std::optional<std::string> commandLine = table.CommandLine(program, argument);
    Check(commandLine.has_value());
    if (const auto expected = ExpectedWords(commandTemplate, argument)) {
      Check(platform::SplitCommandLine(*commandLine) == *expected);
    }
  }
  return 0;
}
