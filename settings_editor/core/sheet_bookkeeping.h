#pragma once
// SheetBookkeeping: the editor-wide state of the settings sheet (the current page number and the
// filled-pages list) and what each moment of the sheet does with the model: the initialisation of
// its window, a change of tab, OK, the answer to "Save Changes?" and the save after the sheet has
// returned. The sheet's window calls these at those moments and does nothing else with the model;
// the window shows the boxes that these decisions ask for.
//
// The model and the store are not owned and must outlive the bookkeeping. The store is the one the
// model uses; the log level is read through it, so that it is the first request of the sheet.
//
// Invariants: the current page number is the page being left while the tab changes, else the
// page shown. A page number stands in the filled list at most once, and a page is filled exactly
// when it enters the list, so a page shown again keeps what the operator left in it.

#include <vector>

#include "settings_editor/core/customization_model.h"
#include "settings_editor/core/settings_store.h"

// The notice that OK shows once when something changed (two blanks before "before").
inline constexpr char kRestartNotice[] =
    "You must restart Quillon Brevmark  before the new settings will take effect";
inline constexpr char kSaveChangesQuestion[] = "Save Changes?";
inline constexpr char kEditorStartLine[] = "Quillon/Brevmark Customization Program started!";
// The editor's diagnostic log: its file, the size at which it rolls over, and the flag that
// deletes the file of the previous run.
inline constexpr char kEditorLogFile[] = "cp.log";
constexpr long kEditorLogSizeLimit = 500000;
constexpr int kEditorLogDeleteFirst = 1;
// Where ktnmd keeps the editor's log level.
inline constexpr char kLogLevelSection[] = "CP";
inline constexpr char kLogLevelKey[] = "LogFile";

class SheetBookkeeping {
 public:
  SheetBookkeeping(CustomizationModel& model, SettingsStore& store);
  SheetBookkeeping(const SheetBookkeeping&) = delete;
  SheetBookkeeping& operator=(const SheetBookkeeping&) = delete;

  // The first step of the window's initialisation, before the window of the start page exists:
  // all texts, flags and selection flags empty.
  void ClearModel();
  // The rest of it, once the start page's window exists: the model becomes the main sheet's, the
  // log level is read and set, the log started empty with its start line, the modified flag
  // cleared, the start page entered in the filled list, the settings loaded and that page filled.
  void StartWindow(int startPage);

  // The tab control is about to leave its current selection: that page is collected.
  void TabChanging(int pageBeingLeft);
  // The tab control shows `page` now. True when this is its first showing and it was filled.
  bool TabChanged(int page);

  // OK reaching `page`, one of the pages whose window exists, in page order: the current page is
  // collected (the first call does the work). True when this page must show the restart notice:
  // something changed and it is the current page, so exactly one page shows it.
  bool PageOk(int page);
  // Page 0's Cancel, with the answer to "Save Changes?": Yes collects the current page and saves
  // when something changed, while the sheet is still shown; No does nothing. Never a notice.
  void SaveChangesAnswered(bool yes);
  // After the sheet returned through OK: saves when something changed. True when it saved.
  bool SaveAfterOk();

  int CurrentPage() const { return m_currentPage; }
  const std::vector<int>& FilledPages() const { return m_filledPages; }
  bool IsFilled(int page) const;

 private:
  CustomizationModel& m_model;
  SettingsStore& m_store;
  int m_currentPage = 0;
  std::vector<int> m_filledPages;
};
