#pragma once
// CInstScheduler, page 4 "Scheduler" (template 139): the automatic installation scheduler.

#include "settings_editor/gui/property_page.h"

class CInstScheduler : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CInstScheduler(PageSheet& sheet, QWidget* parent = nullptr);
};
