#pragma once
// CMIsc, page 5 "Miscellaneous" (template 143): NAU names, alarm logging and the BOOTP server.

#include "settings_editor/gui/property_page.h"

class CMIsc : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CMIsc(PageSheet& sheet, QWidget* parent = nullptr);
};
