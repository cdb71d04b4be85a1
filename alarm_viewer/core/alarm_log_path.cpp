/*
 * Joins the parts of a log's path by plain concatenation, in separate steps so that a caller can
 * build the directory before it has asked for the base name.
 */
#include "alarm_viewer/core/alarm_log_path.h"

#include "alarm_viewer/core/alarm_log_settings.h"
#include "alarm_viewer/core/weekday_table.h"

std::string AlarmLogDirectory(std::string_view installDirectory) {
  std::string directory(installDirectory);
  directory += "kestrix/";
  return directory;
}

std::string AlarmLogFileName(std::string_view directory, std::string_view baseName, int weekday) {
  std::string path(directory);
  // substr stops at the end of a shorter name.
  path += baseName.substr(0, kBaseNameLimit);
  path += WeekdayEntry(weekday).extension;
  return path;
}

std::string AlarmLogPath(std::string_view installDirectory, std::string_view baseName,
                         int weekday) {
  return AlarmLogFileName(AlarmLogDirectory(installDirectory), baseName, weekday);
}
