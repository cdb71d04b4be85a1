#include "platform/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/regular_file.h"

namespace platform {
namespace {

constexpr const char* kBlanks = " \t";

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The section name of a "[name]" line.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
  // The first closing bracket ends the name and the rest of the line is ignored: "[ Mail ] x"
  // gives "Mail". "[]" gives an empty name, which still counts as a header.
  const auto close = trimmed.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trim(trimmed.substr(1, close - 1));
}

// The key of a "key=value" line, and where its value starts.
std::optional<std::string> KeyOf(const std::string& line, std::size_t* valueStart = nullptr) {
  // Only the first equals sign splits: in "a=b=c" the key is "a" and the value starts at index 2.
  const auto equals = line.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const std::string key = Trim(line.substr(0, equals));
  // A leading semicolon makes the line a comment, even when an equals sign follows.
  if (key.empty() || key.front() == ';') return std::nullopt;
  if (valueStart) *valueStart = equals + 1;
  return key;
}

// A file that is missing or refused (not a regular file, over the size limit, unreadable) reads
// as no lines; `outcome` says which.
std::vector<std::string> ReadLines(const std::string& path, FileOpenOutcome& outcome) {
  std::vector<std::string> lines;
  std::string content;
  outcome = ReadRegularFile(path, kProfileFileSizeLimit, content);
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadLines(const std::string& path) {
  FileOpenOutcome outcome;
  return ReadLines(path, outcome);
}

// Lines to change and write back: a missing file is an empty one; a refused one is never
// replaced, since rewriting it would drop whatever it holds.
std::optional<std::vector<std::string>> ReadLinesToChange(const std::string& path) {
  FileOpenOutcome outcome;
  auto lines = ReadLines(path, outcome);
  if (!outcome.Opened() && outcome.refusal != FileRefusal::kMissing) return std::nullopt;
  return lines;
}

struct SectionRange {
  std::size_t header;  // index of the "[name]" line
  std::size_t end;     // one past its last line
};

// A section runs to the next header of whatever name, or to the end of the file. A later section
// of the same name is not reached.
std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        const std::string& section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionOf(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionOf(lines[end])) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

bool MakeDirectories(const std::string& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // create_directories also returns false when the directory already exists, so only the error
  // code tells a failure.
  return !error;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Writes the lines with CR LF to a temporary file beside `path`, then renames it over `path`.
bool ReplaceFile(const std::string& path, const std::vector<std::string>& lines) {
  const std::string directory = DirectoryOf(path);
  if (!MakeDirectories(directory)) return false;
  // The temporary file must be on the same file system as the target, or rename would fail; the
  // same directory normally ensures that.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::string content;
  for (const auto& line : lines) content += line + "\r\n";
  // mkostemp creates the file with mode 0600, which the rename would otherwise pass on to the
  // target.
  bool written = fchmod(fd, 0644) == 0;
  std::size_t offset = 0;
  while (written && offset < content.size()) {
    const ssize_t n = write(fd, content.data() + offset, content.size() - offset);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) offset += static_cast<std::size_t>(n);
  }
  // The data goes to disk before the rename, so that a crash cannot leave the new name on
  // unwritten content.
  written = written && fsync(fd) == 0;
  // close stands first so that the descriptor is closed even when writing has failed.
  written = (close(fd) == 0) && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue,
                              std::size_t maxLength, FileOpenOutcome* outcome) {
  FileOpenOutcome read;
  const auto lines = ReadLines(path, read);
  if (outcome) *outcome = read;
  const auto range = FindSection(lines, section);
  std::string value = defaultValue;
  if (range) {
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
      std::size_t valueStart = 0;
      const auto name = KeyOf(lines[i], &valueStart);
      if (!name || !SameName(*name, key)) continue;
      value = Trim(lines[i].substr(valueStart));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      break;
    }
  }
  if (value.size() > maxLength) value.resize(maxLength);
  return value;
}

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  auto read = ReadLinesToChange(path);
  if (!read) return false;
  auto& lines = *read;
  const std::string entry = key + "=" + value;
  const auto range = FindSection(lines, section);
  if (!range) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(entry);
    return ReplaceFile(path, lines);
  }
  std::size_t insertAt = range->header + 1;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    const auto name = KeyOf(lines[i]);
    if (name && SameName(*name, key)) {
      lines[i] = entry;
      return ReplaceFile(path, lines);
    }
    if (!Trim(lines[i]).empty()) insertAt = i + 1;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
  return ReplaceFile(path, lines);
}

bool DeleteProfileSection(const std::string& path, const std::string& section) {
  auto read = ReadLinesToChange(path);
  if (!read) return false;
  auto& lines = *read;
  const auto range = FindSection(lines, section);
  if (!range) return true;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
              lines.begin() + static_cast<std::ptrdiff_t>(range->end));
  return ReplaceFile(path, lines);
}

std::vector<std::string> ProfileSections(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& line : ReadLines(path)) {
    if (auto name = SectionOf(line)) names.push_back(*name);
  }
  return names;
}

// The lock is on a file of its own because ReplaceFile puts a new file under `path`, and a lock on
// the old one would no longer keep others out. The constructor blocks until the lock is free; on
// failure m_fd is -1 and no lock is held.
ProfileFileLock::ProfileFileLock(const std::string& path) {
  MakeDirectories(DirectoryOf(path));
  m_fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (m_fd < 0) return;
  while (flock(m_fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(m_fd);
      m_fd = -1;
      return;
    }
  }
}

// The lock file stays in place: if it were removed, a waiting program could lock the old file
// while another creates and locks a new one.
ProfileFileLock::~ProfileFileLock() {
  if (m_fd >= 0) close(m_fd);  // closing releases the lock
}

}  // namespace platform
