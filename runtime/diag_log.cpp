#include "runtime/diag_log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/profile_file.h"

namespace {

constexpr std::size_t kPathCapacity = 260;
constexpr std::size_t kNameCapacity = 16;
constexpr std::size_t kLineCapacity = 1000;
constexpr std::size_t kInstallDirMaxLength = 259;

// The log's state, once per program. An empty path keeps the log silent.
struct LogState {
  char path[kPathCapacity] = {};
  long sizeLimit = 0;
  int level = 0;
  char tag[kNameCapacity] = {};
  char display[kNameCapacity] = {};
  platform::LogFiles* files = &platform::SystemLogFiles();
  const platform::LocalClock* clock = &platform::SystemLocalClock();
};

LogState& State() {
  static LogState state;
  return state;
}

// Copies at most capacity-1 bytes and terminates.
void CopyCut(char* destination, const char* source, std::size_t capacity) {
  std::size_t n = source == nullptr ? 0 : std::strlen(source);
  if (n > capacity - 1) n = capacity - 1;
  if (n > 0) std::memcpy(destination, source, n);
  destination[n] = '\0';
}

void TimeOfDay(const platform::LocalClock& clock, char (&out)[9]) {
  const std::tm local = clock.Now();
  std::strftime(out, sizeof out, "%H:%M:%S", &local);
}

}  // namespace

void LogInit(const char* fileName, const char* tag, long sizeLimit, int flags,
             platform::LogFiles& files, const platform::LocalClock& clock) {
  LogState& state = State();
  state.files = &files;
  state.clock = &clock;
  platform::FileOpenOutcome profile;
  const std::string installDir = platform::ReadProfileString(
      platform::ProfileDirectory() + "drelman.ini", "KTUtilL", "TavrinDir",
      platform::DefaultInstallDirectory(), kInstallDirMaxLength, &profile);
  const std::string path = installDir + "logs/" + (fileName == nullptr ? "" : fileName);
  // A path that does not fit its buffer would name some other file: the log stays silent.
  if (path.size() + 1 > kPathCapacity) {
    state.path[0] = '\0';
  } else {
    std::memcpy(state.path, path.c_str(), path.size() + 1);
  }
  if (state.path[0] != '\0' && (flags & 1) != 0) files.Remove(state.path);
  CopyCut(state.tag, tag, kNameCapacity);
  state.sizeLimit = sizeLimit;
  const auto display = platform::GetEnvironment("DISPLAY");
  CopyCut(state.display, display ? display->c_str() : nullptr, kNameCapacity);
  if (state.path[0] != '\0') files.CreateIfMissing(state.path);
  // A missing profile file is the usual case; one that is there but was refused is worth a line.
  if (!profile.Opened() && profile.refusal != platform::FileRefusal::kMissing)
    LogMessage(1, "profile file refused: %s", profile.reason.c_str());
}

void LogSetLevel(int level) {
  State().level = level;
}

int LogLevel() {
  return State().level;
}

const char* LogPath() {
  return State().path;
}

void LogMessage(int level, const char* format, ...) {
  if (level > State().level) return;
  va_list arguments;
  va_start(arguments, format);
  LogWrite(format, arguments);
  va_end(arguments);
}

void LogWrite(const char* format, va_list arguments) {
  LogState& state = State();
  char time[9];
  TimeOfDay(*state.clock, time);
  // Over-long messages and lines are cut; the line end always follows.
  char message[kLineCapacity];
  std::vsnprintf(message, sizeof message, format, arguments);
  char line[kLineCapacity];
  // The text and its line end fit in the line's 1000 bytes (CR LF on disk stands for the line
  // break and the terminator).
  constexpr std::size_t kTextCapacity = kLineCapacity - 1;
  int n;
  if (state.display[0] == '\0') {
    n = std::snprintf(line, kTextCapacity, "%s | %s", time, message);
  } else if (state.tag[0] != '\0') {
    n = std::snprintf(line, kTextCapacity, "%s %-15s %-8s | %s", time, state.display, state.tag,
                      message);
  } else {
    n = std::snprintf(line, kTextCapacity, "%s %-15s | %s", time, state.display, message);
  }
  if (n < 0) return;
  std::size_t textLength = std::min<std::size_t>(static_cast<std::size_t>(n), kTextCapacity - 1);
  line[textLength] = '\r';
  line[textLength + 1] = '\n';
  const std::size_t lineLength = textLength + 2;

  if (state.path[0] == '\0') return;
  const std::optional<std::int64_t> size = state.files->AppendableSize(state.path);
  if (!size) return;
  if (*size > state.sizeLimit) LogRollOver();
  // A line that cannot be written is lost, silently.
  state.files->Append(state.path, line, lineLength);
}

void LogRollOver() {
  LogState& state = State();
  std::string path = state.path;
  if (path.empty()) return;
  const std::size_t nameStart = path.find_last_of('/') + 1;  // 0 when there is no folder
  const std::size_t dot = path.find_last_of('.');
  std::string oldPath =
      (dot != std::string::npos && dot >= nameStart ? path.substr(0, dot) : path) + ".old";
  state.files->Remove(oldPath);
  state.files->Rename(path, oldPath);
  state.files->CreateIfMissing(path);
}
