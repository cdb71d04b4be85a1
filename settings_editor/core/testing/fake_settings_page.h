#pragma once
// A page of controls held in maps, for the model's tests. A control that was never set shows an
// empty text, is unchecked and enabled, and has no range.

#include <map>
#include <string>
#include <utility>

#include "settings_editor/core/settings_page.h"

class FakeSettingsPage : public SettingsPage {
 public:
  void SetControlText(int control, const std::string& text) override { m_texts[control] = text; }
  std::string ControlText(int control) const override {
    const auto it = m_texts.find(control);
    return it == m_texts.end() ? std::string() : it->second;
  }
  void SetCheck(int control, int state) override { m_checks[control] = state != 0 ? 1 : 0; }
  int Check(int control) const override {
    const auto it = m_checks.find(control);
    return it == m_checks.end() ? 0 : it->second;
  }
  void SetSpinRange(int spin, int minimum, int maximum) override {
    m_ranges[spin] = {minimum, maximum};
  }
  void EnableControl(int control, bool enabled) override { m_enabled[control] = enabled; }

  bool Enabled(int control) const {
    const auto it = m_enabled.find(control);
    return it == m_enabled.end() || it->second;
  }
  std::pair<int, int> Range(int spin) const {
    const auto it = m_ranges.find(spin);
    return it == m_ranges.end() ? std::pair{0, 0} : it->second;
  }
  bool HasRange(int spin) const { return m_ranges.contains(spin); }

 private:
  std::map<int, std::string> m_texts;
  std::map<int, int> m_checks;
  std::map<int, std::pair<int, int>> m_ranges;
  std::map<int, bool> m_enabled;
};
