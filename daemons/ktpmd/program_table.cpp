/*
 * Builds the command line for a program number and an argument from templates kept in one map. The
 * constructor seeds that map, and Load, LoadText and Set write over it, so the last template
 * stored for a number wins. CommandLine only reads the map and passes the argument through
 * QuoteArgument before placing it, which keeps it a single word.
 */
#include "daemons/ktpmd/program_table.h"

#include <optional>
#include <sstream>

#include "platform/regular_file.h"
#include "platform/strict_decimal.h"

namespace ktpmd {
namespace {

constexpr const char* kArgumentPlaceholder = "%1";

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  // A blank line has no first character to start from, and substr would throw on npos.
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Backslashes are counted, not copied, because what a run of them becomes depends on the character
// after it. Before an ordinary character they stay as they are: C:\dir keeps its single backslash.
std::string QuoteArgument(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // One backslash and a quote become three backslashes and the quote: two stand for the
      // backslash, the third escapes the quote.
      quoted.append(2 * backslashes + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Backslashes before the closing quote are doubled so that it still closes.
  quoted.append(2 * backslashes, '\\');
  quoted += '"';
  return quoted;
}

ProgramTable::ProgramTable() {
  m_templates[kHelpViewerProgram] = "xdg-open %1";
}

void ProgramTable::Set(std::int32_t program, std::string commandTemplate) {
  m_templates[program] = std::move(commandTemplate);
}

bool ProgramTable::Load(const std::string& path, std::string* error) {
  std::string text;
  const platform::FileOpenOutcome read =
      platform::ReadRegularFile(path, platform::kDaemonInputFileSizeLimit, text);
  if (!read.Opened()) {
    *error = "cannot read the programs file " + read.reason;
    return false;
  }
  return LoadText(text, path, error);
}

// Entries are stored as they are read, so those before a bad line stay in the table when this
// returns false. `error` must not be null.
bool ProgramTable::LoadText(const std::string& text, const std::string& source,
                            std::string* error) {
  std::istringstream file(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(file, line)) {
    ++lineNumber;
    const std::string entry = Trimmed(line);
    if (entry.empty() || entry[0] == '#' || entry[0] == ';') continue;
    // Only the first "=" separates, so "37=tool a=b" gives the template "tool a=b".
    const auto equals = entry.find('=');
    const std::string number = equals == std::string::npos ? "" : Trimmed(entry.substr(0, equals));
    const std::optional<std::int32_t> program = platform::ParseDecimalInt32(number);
    const std::string commandTemplate =
        equals == std::string::npos ? "" : Trimmed(entry.substr(equals + 1));
    // A line without "=" leaves the template empty, so this one test covers it along with a bad
    // number.
    if (!program || commandTemplate.empty()) {
      *error = source + ":" + std::to_string(lineNumber) + ": expected NUMBER=COMMAND";
      return false;
    }
    m_templates[*program] = commandTemplate;
  }
  return true;
}

std::optional<std::string> ProgramTable::CommandLine(std::int32_t program,
                                                     const std::string& argument) const {
  const auto found = m_templates.find(program);
  if (found == m_templates.end()) return std::nullopt;
  const std::string& commandTemplate = found->second;
  const std::string quoted = QuoteArgument(argument);
  std::string commandLine;
  bool placed = false;
  // The scan runs over the template and not over the result, so a "%1" inside the argument is not
  // replaced again.
  for (std::size_t i = 0; i < commandTemplate.size();) {
    if (commandTemplate.compare(i, 2, kArgumentPlaceholder) == 0) {
      commandLine += quoted;
      placed = true;
      i += 2;
    } else {
      commandLine += commandTemplate[i++];
    }
  }
  // With the template "tool", the argument x gives tool "x" and an empty one gives just tool; a
  // template with "%1" gets "" for an empty argument.
  if (!placed && !argument.empty()) commandLine += " " + quoted;
  return commandLine;
}

}  // namespace ktpmd
