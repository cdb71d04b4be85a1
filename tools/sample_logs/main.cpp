// kestrix-sample-logs: writes a week of sample alarm logs (or one day of a given size) for the
// alarm viewer, and prints what each file holds.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/local_clock.h"
#include "platform/program_words.h"
#include "tools/sample_logs/alarm_sample_logs.h"

namespace {

// The position in this table is the weekday number, Sunday being 0, so a match's index can be
// returned as it stands and used for onlyWeekday.
constexpr const char* kDayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// 0..6 from a day's number or the first three letters of its name, any case; -1 otherwise.
int ParseWeekday(std::string text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '6') return text[0] - '0';
  // Too short to hold a three-letter prefix; single characters outside 0..6, such as "7" or "x",
  // also end here.
  if (text.size() < 3) return -1;
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int day = 0; day < 7; ++day) {
    // Only the first three letters count: "Monday" is lowered to "monday", matches "mon" at index
    // 1 and gives 1.
    if (text.compare(0, 3, kDayNames[day]) == 0) return day;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"kestrix-sample-logs: sample alarm logs for the alarm viewer",
               "kestrix-sample-logs"};
  SampleLogOptions options;
  std::string installDirectory;
  std::string date;
  std::string day;
  // The handle is kept so that --install-dir can exclude this option; giving both is then a parse
  // error.
  auto* logDir = app.add_option("--log-dir", options.logDirectory,
                                "directory that receives the files, as they are named there");
  app.add_option("--install-dir", installDirectory,
                 "installation directory: the files go to its kestrix/ subdirectory")
      ->excludes(logDir);
  app.add_option("--base", options.baseName, "the logs' base name (KTAlarms KestrixFileName)")
      ->capture_default_str();
  app.add_option("--seed", options.seed, "seed of the sample data")->capture_default_str();
  app.add_option("--date", date, "last day of the week, YYYY-MM-DD (default: today)");
  app.add_option("--lines", options.lines, "alarm lines per day (default: 300 to 1000 each)");
  app.add_option("--day", day, "only this weekday (sun..sat or 0..6)");
  app.set_version_flag("--version", platform::VersionLine("kestrix-sample-logs"));
  // The macro returns from main itself on a parse error, and also after --help or --version, so
  // nothing below runs in those cases.
  CLI11_PARSE(app, argc, argv);

  if (!installDirectory.empty()) {
    // The slash is added only when missing: "/opt/kt" and "/opt/kt/" both lead to
    // "/opt/kt/kestrix/".
    if (installDirectory.back() != '/') installDirectory += '/';
    options.logDirectory = installDirectory + "kestrix/";
  }
  if (options.logDirectory.empty()) {
    std::fprintf(stderr, "kestrix-sample-logs: give --log-dir or --install-dir\n");
    return 2;
  }
  if (date.empty()) {
    const std::tm today = platform::SystemLocalClock().Now();
    // std::tm counts years from 1900 and months from 0, so December 2026 arrives as 126 and 11.
    options.year = today.tm_year + 1900;
    options.month = today.tm_mon + 1;
    options.day = today.tm_mday;
  } else if (std::sscanf(date.c_str(), "%d-%d-%d", &options.year, &options.month, &options.day) !=
             3) {
    std::fprintf(stderr, "kestrix-sample-logs: --date wants YYYY-MM-DD, not %s\n", date.c_str());
    return 2;
  }
  // Without --day, onlyWeekday keeps its -1 for the whole week. ParseWeekday's failure value is
  // that same -1, so it must be refused here or a mistyped day would write all seven files.
  if (!day.empty() && (options.onlyWeekday = ParseWeekday(day)) < 0) {
    std::fprintf(stderr, "kestrix-sample-logs: --day wants sun..sat or 0..6, not %s\n",
                 day.c_str());
    return 2;
  }

  std::vector<SampleDayCounts> days;
  std::string error;
  if (!WriteSampleLogs(options, days, error)) {
    std::fprintf(stderr, "kestrix-sample-logs: %s\n", error.c_str());
    // Status 1 stands for a failed write, while 2 marks the usage errors found above.
    return 1;
  }
  for (const SampleDayCounts& written : days) {
    // One alarm can hold several keywords and is then counted under each, so the three figures
    // need not add up to the total.
    std::printf("%s: %lld alarms, %lld Port, %lld PU, %lld DLCI\n", written.path.c_str(),
                static_cast<long long>(written.alarms), static_cast<long long>(written.port),
                static_cast<long long>(written.pu), static_cast<long long>(written.dlci));
  }
  return 0;
}
