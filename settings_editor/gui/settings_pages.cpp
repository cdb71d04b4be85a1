/*
 * Makes the pages in the order of their page numbers, so that a page's place in the array is also
 * its index in kPageTable. With a null parent the caller must delete them.
 */
#include "settings_editor/gui/settings_pages.h"

#include "settings_editor/gui/c_connect_page.h"
#include "settings_editor/gui/c_fradsnmp_page.h"
#include "settings_editor/gui/c_frapsnmp_page.h"
#include "settings_editor/gui/c_instscheduler_page.h"
#include "settings_editor/gui/c_lllc2_page.h"
#include "settings_editor/gui/c_misc_page.h"

std::array<CPropertyPage*, kPageCount> MakeSettingsPages(PageSheet& sheet, QWidget* parent) {
  return {new CFradSnmp(sheet, parent),      new CFrapSnmp(sheet, parent),
          new CLlLc2(sheet, parent),         new CConnect(sheet, parent),
          new CInstScheduler(sheet, parent), new CMIsc(sheet, parent)};
}
