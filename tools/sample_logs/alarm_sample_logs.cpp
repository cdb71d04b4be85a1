#include "tools/sample_logs/alarm_sample_logs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include "alarm_viewer/core/alarm_log_path.h"
#include "platform/file_operations.h"
#include "platform/local_clock.h"
#include "platform/output_file.h"

namespace {

// The units of the sample store (daemons/ktnmd/sample_seed.ini) with their DLCIs.
struct SampleUnit {
  const char* name;
  std::vector<int> dlcis;
  // Port alarms draw a number from 1 to this, so it must be at least 1; dlcis must not be empty
  // for the same reason.
  int ports;
};

const std::vector<SampleUnit>& SampleUnits() {
  static const std::vector<SampleUnit> units = {
      {"NODE1", {16, 17, 18}, 4},
      {"NODE2", {20, 21}, 2},
      {"NODE3", {100, 101, 102, 103}, 8},
      {"BRANCH7", {300}, 1},
      {"HQ", {500, 501, 502, 503, 504}, 16},
  };
  return units;
}

// One kind of alarm: its text and element patterns and the keywords the text holds. %d takes a
// number (a port, DLCI, PU or percentage), %s the unit's name.
enum Argument { kPortNumber, kDlciNumber, kPuNumber, kPercent, kNone };
struct AlarmKind {
  const char* text;
  const char* element;
  // Selects the range that the number is drawn from, and must be kNone when neither pattern has a
  // %d.
  Argument argument;
  // Set by hand to match the text, since nothing here derives them from it; the reported counts
  // are wrong if they disagree. The CPU alarm sets pu.
  bool port, pu, dlci;
};

// Kinds are drawn by index, so adding, removing or reordering rows changes the output of every
// seed.
const AlarmKind kKinds[] = {
    {"Port %d inoperative", "%s.P%d", kPortNumber, true, false, false},
    {"Port %d operative", "%s.P%d", kPortNumber, true, false, false},
    {"Port %d line signal lost, carrier detect dropped on the V.35 interface", "%s.P%d",
     kPortNumber, true, false, false},
    {"Port %d restarted at the operator's request", "%s.P%d", kPortNumber, true, false, false},
    {"PU %d inactive", "%s.PU%02d", kPuNumber, false, true, false},
    {"PU %d active", "%s.PU%02d", kPuNumber, false, true, false},
    {"PU %d contact lost, XID exchange with the host timed out after 3 retries", "%s.PU%02d",
     kPuNumber, false, true, false},
    {"CPU utilisation at %d percent over threshold", "%s.CPU", kPercent, false, true, false},
    {"DLCI %d inactive", "%s.D%d", kDlciNumber, false, false, true},
    {"DLCI %d active", "%s.D%d", kDlciNumber, false, false, true},
    {"DLCI %d congestion, frames discarded by the network (BECN received)", "%s.D%d", kDlciNumber,
     false, false, true},
    {"Port 1 DLCI %d inactive, the switch reports no path", "%s.D%d", kDlciNumber, true, false,
     true},
    {"Link state changed to operative after %d retries", "%s.L%d", kPercent, false, false, false},
    {"Unit cold start, configuration reloaded from the network manager", "%s", kNone, false, false,
     false},
    {"Session with gateway lost", "%s", kNone, false, false, false},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

// lo..hi from the generator's raw output, which the language fixes bit for bit (its distributions
// it does not), so a seed gives the same files with every standard library.
std::int64_t Pick(std::mt19937_64& random, std::int64_t lo, std::int64_t hi) {
  // Both ends are included and hi must not be below lo. With lo 1 and hi 4, a raw value of 10
  // gives 1 + 10 % 4 = 3.
  return lo + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(hi - lo + 1));
}

// One formatted line into the file; a line never needs more than a few hundred bytes.
__attribute__((format(printf, 2, 3))) void WriteFormatted(platform::OutputFile& file,
                                                          const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (length > 0) {
    file.Write(std::string_view(line, std::min(static_cast<std::size_t>(length), sizeof line - 1)));
  }
}

// The date of weekday `weekday` on or before the given day, at noon so that no clock change moves
// it to another day.
std::tm DateOfWeekday(const SampleLogOptions& options, int weekday) {
  std::tm date{};
  date.tm_year = options.year - 1900;
  date.tm_mon = options.month - 1;
  date.tm_mday = options.day;
  date.tm_hour = 12;
  date.tm_isdst = -1;
  platform::NormalizeLocalTime(date);
  date.tm_mday -= (date.tm_wday - weekday + 7) % 7;
  date.tm_isdst = -1;
  platform::NormalizeLocalTime(date);
  return date;
}

// Each flag adds 0 or 1. The combined counts are of lines with at least one of the keywords, not
// sums: a "Port 1 DLCI" line adds one to port, one to dlci and just one to portDlci.
void Count(SampleDayCounts& counts, const AlarmKind& kind) {
  ++counts.alarms;
  counts.port += kind.port;
  counts.pu += kind.pu;
  counts.dlci += kind.dlci;
  counts.portPu += kind.port || kind.pu;
  counts.portDlci += kind.port || kind.dlci;
  counts.puDlci += kind.pu || kind.dlci;
  counts.portPuDlci += kind.port || kind.pu || kind.dlci;
}

bool WriteDay(const SampleLogOptions& options, int weekday, std::mt19937_64& random,
              SampleDayCounts& counts, std::string& error) {
  counts.path = AlarmLogFileName(options.logDirectory, options.baseName, weekday);
  platform::OutputFile file;
  if (!file.Open(counts.path, platform::OutputFile::Mode::kReplace)) {
    error = "cannot write " + counts.path;
    return false;
  }
  const std::tm date = DateOfWeekday(options, weekday);
  char datePrefix[48];
  std::snprintf(datePrefix, sizeof datePrefix, "%02d/%02d/%02d ", date.tm_mon + 1, date.tm_mday,
                date.tm_year % 100);

  const std::int64_t lines = options.lines > 0 ? options.lines : Pick(random, 300, 1000);
  WriteFormatted(file, "%s00:00:01 Log Opened\r\n", datePrefix);
  // Now and then the logger is restarted during the day and writes its marker again.
  const std::int64_t reopenedAt =
      lines > 1 && Pick(random, 0, 3) == 0 ? Pick(random, 1, lines - 1) : -1;
  const auto& units = SampleUnits();
  char text[160];
  char element[64];
  for (std::int64_t i = 0; i < lines; ++i) {
    // Spread over the day in order, a few seconds after midnight to just before the next one.
    const std::int64_t second = 2 + i * (86400 - 3) / lines;
    if (i == reopenedAt) {
      WriteFormatted(file, "%s%02d:%02d:%02d Log Opened\r\n", datePrefix,
                     static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                     static_cast<int>(second % 60));
    }
    const SampleUnit& unit = units[Pick(random, 0, static_cast<std::int64_t>(units.size()) - 1)];
    const AlarmKind& kind = kKinds[Pick(random, 0, kKindCount - 1)];
    int number = 0;
    switch (kind.argument) {
      case kPortNumber:
        number = static_cast<int>(Pick(random, 1, unit.ports));
        break;
      case kDlciNumber:
        number = unit.dlcis[Pick(random, 0, static_cast<std::int64_t>(unit.dlcis.size()) - 1)];
        break;
      case kPuNumber:
        number = static_cast<int>(Pick(random, 1, 12));
        break;
      case kPercent:
        number = static_cast<int>(Pick(random, 80, 99));
        break;
      case kNone:
        break;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
    std::snprintf(text, sizeof text, kind.text, number);
    std::snprintf(element, sizeof element, kind.element, unit.name, number);
#pragma GCC diagnostic pop
    WriteFormatted(file, "%s%02d:%02d:%02d %-8s%s\t%s\r\n", datePrefix,
                   static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                   static_cast<int>(second % 60), unit.name, text, element);
    Count(counts, kind);
  }
  if (!file.Close()) {
    error = "cannot write " + counts.path;
    return false;
  }
  return true;
}

}  // namespace

bool WriteSampleLogs(const SampleLogOptions& options, std::vector<SampleDayCounts>& days,
                     std::string& error) {
  // A directory that cannot be made shows in the first file that cannot be written.
  platform::MakeDirectories(options.logDirectory);
  SampleLogOptions withSlash = options;
  if (withSlash.logDirectory.empty() || withSlash.logDirectory.back() != '/') {
    withSlash.logDirectory += '/';
  }
  std::mt19937_64 random(options.seed);
  days.clear();
  for (int weekday = 0; weekday < 7; ++weekday) {
    if (options.onlyWeekday >= 0 && weekday != options.onlyWeekday) continue;
    SampleDayCounts counts;
    if (!WriteDay(withSlash, weekday, random, counts, error)) return false;
    days.push_back(counts);
  }
  return true;
}
