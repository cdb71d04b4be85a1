/*
 * Builds page 3 from CPropertyPage alone, with no handlers added.
 */
#include "settings_editor/gui/c_connect_page.h"

CConnect::CConnect(PageSheet& sheet, QWidget* parent) : CPropertyPage(3, sheet, parent) {}
