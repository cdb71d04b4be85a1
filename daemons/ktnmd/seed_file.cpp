/*
 * Splits seed text into sections in one pass, cutting a line at a time off the front of a view, so
 * names and values are copied only once they are stored. Each section and entry keeps its line
 * number for later error messages. The first bad line ends the parse with false, and the sections
 * read before it stay in the output vector.
 */
#include "daemons/ktnmd/seed_file.h"

namespace ktnmd {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

bool ParseSeed(std::string_view text, const std::string& source, std::vector<SeedSection>& sections,
               std::string* error) {
  sections.clear();
  int lineNumber = 0;
  const auto fail = [&](const std::string& message) {
    if (error) *error = source + ":" + std::to_string(lineNumber) + ": " + message;
    return false;
  };
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // A last line without a newline takes the whole rest; npos + 1 would wrap to 0, remove nothing
    // and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A lone "[" fails here, so the size is at least 2 when 2 is subtracted below.
      if (line.back() != ']') return fail("a section line must end with ']'");
      const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
      if (name.empty()) return fail("a section needs a name");
      sections.push_back(SeedSection{std::string(name), lineNumber, {}});
      continue;
    }
    // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail("expected [section] or key=value");
    if (sections.empty()) return fail("a key=value line outside any section");
    const std::string_view key = Trimmed(line.substr(0, equals));
    if (key.empty()) return fail("a key=value line needs a key");
    sections.back().entries.push_back(
        SeedEntry{std::string(key), std::string(Trimmed(line.substr(equals + 1))), lineNumber});
  }
  return true;
}

}  // namespace ktnmd
