#pragma once
// CLlLc2, page 2 "LLC2" (template 140): LLC sessions, the local test and the broadcast test. The
// controls that belong to LLC follow "LLC Enabled"; the three broadcast radio buttons are checked
// by the page, one at a time.

#include "settings_editor/gui/property_page.h"

class CLlLc2 : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CLlLc2(PageSheet& sheet, QWidget* parent = nullptr);

 protected:
  void ConnectHandlers() override;
  // Checks "LLC Enabled" and applies the LLC enable rule; the fill that follows sets the box from
  // the model.
  void OnInitDialog() override;

 private:
  void SelectBroadcast(int clicked);
};
