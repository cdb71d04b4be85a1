/*
 * Splits a command line into listed long words and the rest, then answers help and version
 * requests from the result. ArgumentsOf feeds TakeLongWords, whose ProgramWords goes to
 * AnswerHelpOrVersion; that finds a word only if the table given to TakeLongWords listed it.
 */
#include "platform/program_words.h"

#include <algorithm>

#include "platform/kt_version.h"

namespace platform {

ProgramWords TakeLongWords(const std::vector<std::string>& arguments,
                           std::span<const LongWord> table) {
  ProgramWords words;
  for (const std::string& argument : arguments) {
    const bool listed = std::any_of(table.begin(), table.end(),
                                    [&](const LongWord& entry) { return entry.word == argument; });
    if (listed) {
      words.taken.insert(argument);
    } else {
      words.rest.push_back(argument);
    }
  }
  return words;
}

std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starting at 1 also gives an empty list when argc is 0 or 1.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

std::string DescribeLongWords(std::span<const LongWord> table, std::size_t width) {
  for (const LongWord& entry : table) width = std::max(width, entry.word.size());
  std::string lines;
  for (const LongWord& entry : table) {
    lines += "  ";
    lines += entry.word;
    // The loop above made width no smaller than any word, so the unsigned subtraction cannot wrap.
    // With "--version" (9) as the longest, "--help" (6) gets 9 - 6 + 2 = 5 blanks.
    lines.append(width - entry.word.size() + 2, ' ');
    lines += entry.description;
    lines += '\n';
  }
  return lines;
}

std::string VersionLine(std::string_view programName) {
  return std::string(programName) + " " + kt::kToolsetVersion;
}

std::optional<int> AnswerHelpOrVersion(const ProgramWords& words, std::string_view programName,
                                       std::string_view usage, std::FILE* out) {
  std::string text;
  if (words.Has(kHelpWord.word)) {
    text = usage;
  } else if (words.Has(kVersionWord.word)) {
    text = VersionLine(programName) + "\n";
  } else {
    return std::nullopt;
  }
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
  return 0;
}

}  // namespace platform
