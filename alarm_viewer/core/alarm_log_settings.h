#pragma once
// Where the viewer learns the two values that locate a day's alarm log: the installation directory
// and the log's base name. The real source asks the network manager on every call (nothing is
// cached, so a changed setting takes effect at the next read); tests give fixed values or a path of
// their own. A call may run a nested message loop, so other input of the program can be handled
// while it waits.

#include <string>

class AlarmLogSettings {
 public:
  virtual ~AlarmLogSettings() = default;
  // Used exactly as returned; empty when the request failed.
  virtual std::string InstallDirectory() = 0;
  // The configured base name, at most kBaseNameLimit characters; the default when the request
  // failed.
  virtual std::string BaseName() = 0;
};

// The setting that names the log files, its default and the longest value that is taken.
inline constexpr const char* kAlarmSettingsSection = "KTAlarms";
inline constexpr const char* kBaseNameKey = "KestrixFileName";
inline constexpr const char* kDefaultBaseName = "Kestrix";
inline constexpr int kBaseNameLimit = 20;
