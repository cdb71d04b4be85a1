#pragma once
// CConnect, page 3 "Connections" (template 146): the out-of-contact threshold, the connection retry
// timers and the outstanding SNMP requests.

#include "settings_editor/gui/property_page.h"

class CConnect : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CConnect(PageSheet& sheet, QWidget* parent = nullptr);
};
