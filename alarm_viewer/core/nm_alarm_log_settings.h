#pragma once
// The AlarmLogSettings of the running viewer: both values come from the network-manager client
// (installation directory, then the "KTAlarms" / "KestrixFileName" setting). Failures are reported
// by the client through the program's NmErrorHandler; the values then fall back to an empty
// directory and the default base name.

#include "alarm_viewer/core/alarm_log_settings.h"

class NmAlarmLogSettings : public AlarmLogSettings {
 public:
  std::string InstallDirectory() override;
  std::string BaseName() override;
};
