#pragma once
// The programs that ktpmd knows how to start (procedure 7): one command template per program
// number. The daemon starts nothing itself; it answers with the command line for the caller to
// run, which the caller splits by the original platform's rules (blanks separate, double quotes
// group, backslashes escape a quote).
//
// In a template, "%1" stands for the caller's argument string, inserted as one quoted word; a
// template without "%1" gets the quoted argument appended when the argument is not empty. So an
// argument can never add words of its own to the command line.
//
// Programs file (--programs FILE): one "NUMBER=TEMPLATE" per line; blanks around both are
// ignored, as are empty lines and lines starting with "#" or ";". Its entries add to the built-in
// table or replace its entries: program 37, the help viewer, is "xdg-open %1".

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ktpmd {

constexpr std::int32_t kHelpViewerProgram = 37;

// The argument as one word of a command line: in double quotes, with quotes and the backslashes
// before them escaped.
std::string QuoteArgument(const std::string& argument);

class ProgramTable {
 public:
  // The built-in table.
  ProgramTable();

  // Reads a programs file over the current table. False with "FILE:LINE: reason" in *error for a
  // file that cannot be read or a line that is not "NUMBER=TEMPLATE".
  bool Load(const std::string& path, std::string* error);
  // The same over a programs file's text; `source` names it in the reason.
  bool LoadText(const std::string& text, const std::string& source, std::string* error);
  void Set(std::int32_t program, std::string commandTemplate);

  // The command line for the program with the argument, or none for an unknown program.
  std::optional<std::string> CommandLine(std::int32_t program, const std::string& argument) const;

 private:
  std::map<std::int32_t, std::string> m_templates;
};

}  // namespace ktpmd
