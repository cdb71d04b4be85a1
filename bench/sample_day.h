#pragma once
// One day of the viewer's sample data for a benchmark: `lines` alarm lines in the logger's
// layout, written into logDirectory for the weekday and date of `date`. A fixed date makes every
// run read the same bytes; today's is the day the viewer opens on.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tools/sample_logs/alarm_sample_logs.h"

namespace bench {

// The day's path; empty, with the reason in error, when it cannot be written.
inline std::string WriteSampleDay(const std::string& logDirectory, const std::tm& date,
                                  std::int64_t lines, std::string& error) {
  SampleLogOptions options;
  options.logDirectory = logDirectory;
  options.seed = 1;
  options.year = date.tm_year + 1900;
  options.month = date.tm_mon + 1;
  options.day = date.tm_mday;
  options.lines = lines;
  options.onlyWeekday = date.tm_wday;
  std::vector<SampleDayCounts> days;
  if (!WriteSampleLogs(options, days, error)) return {};
  return days.front().path;
}

// Monday 6 May 2024, the fixed date of the benchmarks that compare runs.
inline std::tm FixedSampleDate() {
  std::tm date{};
  date.tm_year = 2024 - 1900;
  date.tm_mon = 4;
  date.tm_mday = 6;
  date.tm_wday = 1;
  return date;
}

}  // namespace bench
