#pragma once
// The long words of a program's command line ("--help", "--version", an option of its own such as
// "--follow"), taken out before anything else reads the command line, and the answers to --help
// and --version.
//
// A program lists its long words in one table. An argument is taken only when it equals a word of
// the table whole: "--helpme", "--help=1" or "-O--help" stay where they are. What is not taken
// keeps its order, for the program's own rules (the viewer's unit rule, the launcher's switches,
// Qt's options).

#include <cstdio>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LongWord {
  std::string_view word;
  // One line for the usage text.
  std::string_view description;
};

inline constexpr LongWord kHelpWord{"--help", "print this text and exit"};
inline constexpr LongWord kVersionWord{"--version",
                                       "print the program's name and version and exit"};

struct ProgramWords {
  // The table's words that the command line holds (each once, however often it was given).
  std::set<std::string, std::less<>> taken;
  // Every other argument, in its order.
  std::vector<std::string> rest;

  bool Has(std::string_view word) const { return taken.contains(word); }
};

// `arguments` are those after the program's path.
ProgramWords TakeLongWords(const std::vector<std::string>& arguments,
                           std::span<const LongWord> table);
// The arguments after argv[0].
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);

// One line per word: two blanks, the word padded to the longest of the table (or to `width`, when
// that is more, to line up with the usage text's other options), two blanks, its description.
std::string DescribeLongWords(std::span<const LongWord> table, std::size_t width = 0);

// "NAME VERSION", the toolset's version.
std::string VersionLine(std::string_view programName);

// With --help in `words`, writes `usage` on `out`; else with --version, the version line. Returns
// the exit status then (0); nullopt when neither was asked for.
std::optional<int> AnswerHelpOrVersion(const ProgramWords& words, std::string_view programName,
                                       std::string_view usage, std::FILE* out = stdout);

}  // namespace platform
