#pragma once
// CFradSnmp, page 0 "General SNMP" (template 144): the SNMP polling settings and the double entry
// of the FRAD community name. Being the start page its controls always exist, so its OnCancel asks
// whether to save on behalf of the whole sheet.

#include "settings_editor/gui/property_page.h"

class CFradSnmp : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CFradSnmp(PageSheet& sheet, QWidget* parent = nullptr);

  // "Save Changes?", answered to the bookkeeping: Yes collects the current page and saves when
  // something changed.
  void OnCancel() override;

 protected:
  void ConnectHandlers() override;

 private:
  void CheckCommunityEntries();
};
