/*
 * Puts the outcome of a day's read into one line of text, testing for an unfinished read first,
 * then for a recorded problem, and giving the counts last.
 */
#include "alarm_viewer/core/read_status.h"

#include <cstdio>

#include "alarm_viewer/core/weekday_table.h"

std::string ReadStatusText(const ReadStatus& status) {
  if (!status.finished) return {};
  if (!status.problem.empty())
    return "no alarm log for " + std::string(WeekdayEntry(status.weekday).name) + ": " +
           status.fileName + " " + status.problem;
  char figures[96];
  // Microseconds become seconds here: 1234567 is shown as 1.23 s.
  std::snprintf(figures, sizeof figures, ": %lld of %lld alarms listed, read in %.2f s",
                static_cast<long long>(status.listed), static_cast<long long>(status.read),
                static_cast<double>(status.took.count()) / 1e6);
  return status.fileName + figures;
}
