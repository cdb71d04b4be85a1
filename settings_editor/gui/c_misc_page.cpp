/*
 * Builds page 5 of the sheet and adds nothing to CPropertyPage's behaviour.
 */
#include "settings_editor/gui/c_misc_page.h"

CMIsc::CMIsc(PageSheet& sheet, QWidget* parent) : CPropertyPage(5, sheet, parent) {}
