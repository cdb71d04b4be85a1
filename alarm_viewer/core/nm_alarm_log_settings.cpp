#include "alarm_viewer/core/nm_alarm_log_settings.h"

#include <climits>
#include <cstring>

#include "runtime/nm_client.h"

std::string NmAlarmLogSettings::InstallDirectory() {
  // Left untouched when no client could be made: the directory is then empty.
  char directory[PATH_MAX + 1] = {};
  NmGetInstallDir(directory, sizeof directory);
  directory[PATH_MAX] = '\0';
  return directory;
}

std::string NmAlarmLogSettings::BaseName() {
  // The client leaves the buffer untouched without a daemon, and writes no terminator for a value
  // of the full capacity: start from the default and terminate here.
  char baseName[kBaseNameLimit + 1] = {};
  std::strncpy(baseName, kDefaultBaseName, kBaseNameLimit);
  NmGetStringSetting(kAlarmSettingsSection, kBaseNameKey, kDefaultBaseName, baseName,
                     kBaseNameLimit);
  baseName[kBaseNameLimit] = '\0';
  return baseName;
}
