/*
 * Builds page 1 from CPropertyPage alone, with no handlers added.
 */
#include "settings_editor/gui/c_frapsnmp_page.h"

CFrapSnmp::CFrapSnmp(PageSheet& sheet, QWidget* parent) : CPropertyPage(1, sheet, parent) {}
