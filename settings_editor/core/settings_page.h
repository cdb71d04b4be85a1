#pragma once
// What the model needs of one page of the sheet: its controls, addressed by the dialog control ids
// of the catalogue. The window implements it over its widgets; tests implement it over a map. A
// page object is owned by the sheet and must outlive the model's use of it.

#include <string>

class SettingsPage {
 public:
  virtual ~SettingsPage() = default;

  virtual void SetControlText(int control, const std::string& text) = 0;
  virtual std::string ControlText(int control) const = 0;
  // A check box or radio button: nonzero checks it, 0 clears it.
  virtual void SetCheck(int control, int state) = 0;
  // 1 when checked, else 0.
  virtual int Check(int control) const = 0;
  virtual void SetSpinRange(int spin, int minimum, int maximum) = 0;
  // Needed by the LLC enable rule, which filling the LLC2 page applies.
  virtual void EnableControl(int control, bool enabled) = 0;
};
