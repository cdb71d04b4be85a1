/*
 * Passes the reads and writes of settings to the network-manager client and reports for each read
 * whether it succeeded. Results of writes are not reported.
 */
#include "settings_editor/core/nm_settings_store.h"

#include "runtime/nm_client.h"

SettingsStore::Read NmSettingsStore::ReadInt(const char* section, const char* key,
                                             int defaultValue) {
  // The read has to come first, since LastResult must describe this call and not an earlier one.
  const int value = NmGetIntSetting(section, key, defaultValue);
  // Each call that finds a client leaves its own result there.
  const NmClient* client = NmSharedClient();
  return {value, client != nullptr && client->LastResult() == 0};
}

void NmSettingsStore::WriteInt(const char* section, const char* key, int value) {
  NmSetIntSetting(section, key, value);
}

void NmSettingsStore::WriteString(const char* section, const char* key, const std::string& value) {
  NmSetStringSetting(section, key, value.c_str());
}
