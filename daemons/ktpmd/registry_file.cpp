/*
 * Turns registrations into lines of text and back, and keeps that text in a file beside the
 * locator file. RegistryFileText and ParseRegistryFile work on memory alone; WriteRegistryFile and
 * ReadRegistryFile add the file access. Both directions rely on the same header and on the field
 * order program, port, process, start, so the two must change together.
 */
#include "daemons/ktpmd/registry_file.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace ktpmd {
namespace {

constexpr std::string_view kHeader = "ktpmd registrations 1";
constexpr const char* kFileName = "ktpmd-registry.dat";
// A registration takes a line of at most about 60 bytes; this holds far more than the connections
// a daemon can have.
constexpr std::uint64_t kRegistryFileSizeLimit = std::uint64_t{1} << 20;

// The next blank-separated word of `line` as a decimal number of type Number (in its range).
template <typename Number>
std::optional<Number> NextNumber(std::string_view& line) {
  const auto start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  // The word is taken off `line` before it is parsed, so successive calls read successive fields.
  line.remove_prefix(start);
  const std::string_view word = line.substr(0, line.find(' '));
  line.remove_prefix(word.size());
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // A value out of range sets `error`, and a word with a tail such as "12x" stops before its end;
  // neither counts as a number.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

// The slash stays with the directory part. A locator path without one gives the bare file name,
// relative to the current directory.
std::string RegistryFilePath(const std::string& locatorPath) {
  const auto slash = locatorPath.rfind('/');
  return (slash == std::string::npos ? std::string() : locatorPath.substr(0, slash + 1)) +
         kFileName;
}

std::string RegistryFileText(const std::vector<Registration>& registrations) {
  std::string text(kHeader);
  text += '\n';
  for (const Registration& r : registrations) {
    text += std::to_string(r.programNumber) + ' ' + std::to_string(r.eventPort) + ' ' +
            std::to_string(r.process) + ' ' + std::to_string(r.processStart) + '\n';
  }
  return text;
}

std::vector<Registration> ParseRegistryFile(std::string_view text) {
  std::vector<Registration> registrations;
  const auto firstEnd = text.find('\n');
  // The first line must match the header exactly, or nothing is read. A header without a line end
  // is accepted and leaves no lines.
  if (text.substr(0, firstEnd) != kHeader) return registrations;
  text.remove_prefix(firstEnd == std::string_view::npos ? text.size() : firstEnd + 1);
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    Registration r;
    const auto program = NextNumber<std::int32_t>(line);
    const auto port = NextNumber<std::uint16_t>(line);
    const auto process = NextNumber<pid_t>(line);
    const auto start = NextNumber<std::uint64_t>(line);
    // Text left after the fourth field rejects the line as a missing field does. The process id is
    // tested for its sign only once it is known to be present.
    if (!program || !port || !process || !start || *process <= 0 ||
        line.find_first_not_of(' ') != std::string_view::npos)
      continue;
    r.programNumber = *program;
    r.eventPort = *port;
    r.process = *process;
    r.processStart = *start;
    registrations.push_back(r);
  }
  return registrations;
}

std::vector<Registration> ReadRegistryFile(const std::string& path, std::string* error) {
  std::string text;
  const platform::FileOpenOutcome read =
      platform::ReadRegularFile(path, kRegistryFileSizeLimit, text);
  if (!read.Opened()) {
    // A missing file is no failure, so *error keeps whatever it held before; `error` may be null
    // here.
    if (read.refusal != platform::FileRefusal::kMissing && error) *error = read.reason;
    return {};
  }
  return ParseRegistryFile(text);
}

bool WriteRegistryFile(const std::string& path, const std::vector<Registration>& registrations,
                       std::string* error) {
  // Only this user's programs register here; others have no business reading who they are.
  return platform::ReplaceFileContents(path, RegistryFileText(registrations), 0600, error);
}

}  // namespace ktpmd
