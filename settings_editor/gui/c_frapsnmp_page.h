#pragma once
// CFrapSnmp, page 1 "FRAP/SNMP" (template 145): the FRAP polling and the installation and retrieval
// queries.

#include "settings_editor/gui/property_page.h"

class CFrapSnmp : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CFrapSnmp(PageSheet& sheet, QWidget* parent = nullptr);
};
