#pragma once
// Sample alarm logs in the alarm logger's layout, for demonstrations, tests and benchmarks: a
// "Log Opened" line dated with the file's day, then alarm lines of the sample store's units (port,
// PU, DLCI and CPU alarms and others, short and long), in time order through the day. The output
// depends only on the options: the same seed and date give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

// What a generated day holds, by the keywords its alarm texts were written with; the viewer's
// categories follow from these (CPU alarms count as PU alarms).
struct SampleDayCounts {
  std::string path;
  std::int64_t alarms = 0;  // alarm lines, the "Log Opened" lines not counted
  std::int64_t port = 0;
  std::int64_t pu = 0;
  std::int64_t dlci = 0;
  std::int64_t portPu = 0;
  std::int64_t portDlci = 0;
  std::int64_t puDlci = 0;
  std::int64_t portPuDlci = 0;
};

struct SampleLogOptions {
  std::string logDirectory;  // where the files go; created when missing
  std::string baseName = "Kestrix";
  std::uint64_t seed = 1;
  // The last day of the week written, as year, month (1..12) and day; each weekday's file is dated
  // with its latest occurrence up to this day.
  int year = 2026, month = 1, day = 1;
  // Alarm lines per day; 0 draws a number between a few hundred and a thousand for each day.
  std::int64_t lines = 0;
  // Only this weekday (0 = Sunday .. 6) when 0..6; the whole week when -1.
  int onlyWeekday = -1;
};

// Writes the files; false (with a reason in `error`) when a file cannot be written.
bool WriteSampleLogs(const SampleLogOptions& options, std::vector<SampleDayCounts>& days,
                     std::string& error);
