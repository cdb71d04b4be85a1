#pragma once
// The settings store of the program: ktnmd through the network-manager client. A read counts as
// failed when no client could be made or when the call did not end with result code 0, which the
// client keeps as its last result; that also covers a transport failure, which the client does
// not report to the error handler. A positive code comes with a value, but the daemon has refused
// the request, so that value is not taken for what it holds: leaving such a row unwritten loses
// nothing, writing it back might.

#include "settings_editor/core/settings_store.h"

class NmSettingsStore : public SettingsStore {
 public:
  Read ReadInt(const char* section, const char* key, int defaultValue) override;
  void WriteInt(const char* section, const char* key, int value) override;
  void WriteString(const char* section, const char* key, const std::string& value) override;
};
