#pragma once
// Where the model reads and writes the settings: ktnmd in the program (NmSettingsStore). A read
// tells whether it got the daemon's value; a failed read yields the default it was given.

#include <string>

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  struct Read {
    int value;
    // False when the daemon could not be asked or did not answer with success; value is then
    // the default, or what a refusing daemon sent with its result code.
    bool fromStore;
  };

  virtual Read ReadInt(const char* section, const char* key, int defaultValue) = 0;
  // The editor does not look at the outcome of a write.
  virtual void WriteInt(const char* section, const char* key, int value) = 0;
  virtual void WriteString(const char* section, const char* key, const std::string& value) = 0;
};
