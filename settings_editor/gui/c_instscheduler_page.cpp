/*
 * Builds page 4 from CPropertyPage alone, with no handlers added.
 */
#include "settings_editor/gui/c_instscheduler_page.h"

CInstScheduler::CInstScheduler(PageSheet& sheet, QWidget* parent)
    : CPropertyPage(4, sheet, parent) {}
