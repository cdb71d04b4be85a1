/*
 * Turns the events of the sheet into calls on the model. ClearModel comes first and StartWindow
 * next; after that TabChanging and TabChanged run in pairs, the first storing what the old page
 * holds, the second filling the new one. m_currentPage carries the page across calls, so OK and
 * Cancel know which page to collect.
 */
#include "settings_editor/core/sheet_bookkeeping.h"

#include <algorithm>

#include "runtime/diag_log.h"

SheetBookkeeping::SheetBookkeeping(CustomizationModel& model, SettingsStore& store)
    : m_model(model), m_store(store) {
  m_filledPages.reserve(kPageCount);
}

void SheetBookkeeping::ClearModel() {
  m_model.Clear();
}

void SheetBookkeeping::StartWindow(int startPage) {
  SetMainCustomizationModel(&m_model);
  // The first request to ktnmd, made before the log exists: its failure is not logged.
  LogSetLevel(m_store.ReadInt(kLogLevelSection, kLogLevelKey, 0).value);
  LogInit(kEditorLogFile, nullptr, kEditorLogSizeLimit, kEditorLogDeleteFirst);
  LogMessage(1, "%s", kEditorStartLine);
  m_model.ClearModified();
  m_currentPage = startPage;
  if (!IsFilled(startPage)) m_filledPages.push_back(startPage);
  // The values must be loaded before the page is filled from them.
  m_model.LoadAllSettings();
  m_model.FillPage(startPage);
}

void SheetBookkeeping::TabChanging(int pageBeingLeft) {
  m_currentPage = pageBeingLeft;
  m_model.CollectPage(pageBeingLeft);
}

bool SheetBookkeeping::TabChanged(int page) {
  m_currentPage = page;
  if (IsFilled(page)) return false;
  m_filledPages.push_back(page);
  m_model.FillPage(page);
  return true;
}

bool SheetBookkeeping::PageOk(int page) {
  // Pages left earlier were collected by TabChanging.
  m_model.CollectPage(m_currentPage);
  // With page 2 current, the call for 0 returns false and the call for 2 decides.
  return m_model.Modified() && m_currentPage == page;
}

void SheetBookkeeping::SaveChangesAnswered(bool yes) {
  if (!yes) return;
  m_model.CollectPage(m_currentPage);
  if (m_model.Modified()) m_model.SaveAllSettings();
}

bool SheetBookkeeping::SaveAfterOk() {
  if (!m_model.Modified()) return false;
  m_model.SaveAllSettings();
  return true;
}

bool SheetBookkeeping::IsFilled(int page) const {
  return std::find(m_filledPages.begin(), m_filledPages.end(), page) != m_filledPages.end();
}
