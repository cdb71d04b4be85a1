#pragma once
// An in-memory settings store for the tests of the model and of the sheet's bookkeeping: it
// records every request in its order; while unreachable, reads fail and yield their default and
// writes are lost.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "settings_editor/core/settings_store.h"

struct Request {
  std::string kind;  // "read", "int" or "string"
  std::string section;
  std::string key;
  int value = 0;  // the default sent with a read, the value of an int write
  std::string text;

  bool operator==(const Request&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Request& r) {
  return out << r.kind << " " << r.section << "/" << r.key << " " << r.value << " " << r.text;
}

class RecordingStore : public SettingsStore {
 public:
  Read ReadInt(const char* section, const char* key, int defaultValue) override {
    m_requests.push_back({"read", section, key, defaultValue, {}});
    if (!m_reachable) return {defaultValue, false};
    const auto it = m_values.find(Name(section, key));
    return {it == m_values.end() ? defaultValue : it->second, true};
  }
  void WriteInt(const char* section, const char* key, int value) override {
    m_requests.push_back({"int", section, key, value, {}});
    if (m_reachable) m_values[Name(section, key)] = value;
  }
  void WriteString(const char* section, const char* key, const std::string& value) override {
    m_requests.push_back({"string", section, key, 0, value});
    if (m_reachable) m_texts[Name(section, key)] = value;
  }

  static std::string Name(const std::string& section, const std::string& key) {
    return section + "/" + key;
  }
  void Set(const std::string& section, const std::string& key, int value) {
    m_values[Name(section, key)] = value;
  }
  int Value(const std::string& section, const std::string& key) const {
    return m_values.at(Name(section, key));
  }

  bool m_reachable = true;
  std::vector<Request> m_requests;
  std::map<std::string, int> m_values;
  std::map<std::string, std::string> m_texts;
};
