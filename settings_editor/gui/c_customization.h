#pragma once
// CCustomization: the settings editor's property sheet and the program's only window, caption
// "Customize": the six pages as tabs in sheet order, and the buttons OK, Cancel and Help. It is
// also the program's PmEventHandler and NmErrorHandler: the constructor registers it with ktpmd as
// program 4 and then as the network manager's error handler; both stay in force until the program
// ends, so the sheet must outlive every later use of the runtime library.
//
// The sheet holds the settings model and the bookkeeping that decides what each moment does with
// it; the window only wires them to its widgets. Its window is initialised when it is first shown,
// before it is on the screen; a page's controls are created on the page's first showing. OK runs
// every existing page's OnOK in page order and closes; Cancel, the close box, Escape and
// wm_CloseNow run every existing page's OnCancel (page 0 asks "Save Changes?") and close. Saving
// after OK is the caller's, once the sheet has returned (SaveAfterOk); wm_CloseNow and
// wm_PMActivate arriving then find no window and do nothing.
//
// The sheet's boxes (the pages' too) are owned by its window while the window exists, between its
// initialisation and its closing, and have no owner before and after.

#include <QDialog>
#include <array>
#include <cstdint>

#include "runtime/event_interfaces.h"
#include "runtime/nm_client.h"
#include "settings_editor/core/customization_model.h"
#include "settings_editor/core/nm_settings_store.h"
#include "settings_editor/core/sheet_bookkeeping.h"
#include "settings_editor/gui/property_page.h"

class QPushButton;
class QTabWidget;

// The program number under which the editor registers with ktpmd.
constexpr std::int32_t kEditorProgramNumber = 4;

class CCustomization : public QDialog,
                       public PageSheet,
                       public DefaultPmEventHandler,
                       public NmErrorHandler {
  Q_OBJECT

 public:
  explicit CCustomization(QWidget* parent = nullptr);
  ~CCustomization() override;

  // PageSheet.
  SheetBookkeeping& Bookkeeping() override { return m_bookkeeping; }
  QWidget* BoxOwner() override;

  CustomizationModel& Model() { return m_model; }

  // After the sheet returned through OK: saves when something changed.
  void SaveAfterOk() { m_bookkeeping.SaveAfterOk(); }

  CPropertyPage* Page(int page) const { return m_pages[page]; }
  QTabWidget* Tabs() const { return m_tabs; }

  // PmEventHandler.
  void OnPmError(std::int32_t code) override;
  void OnCloseNow() override;
  void OnPmActivate() override;
  // NmErrorHandler.
  void OnNmError(int code) override;

  void setVisible(bool visible) override;

 protected:
  // Ctrl+Tab and Ctrl+Page Down show the next page, Ctrl+Shift+Tab and Ctrl+Page Up the one
  // before, wherever the focus is in the sheet.
  void keyPressEvent(QKeyEvent* event) override;

 public slots:
  void accept() override;
  void reject() override;
  void done(int result) override;

 private:
  void InitialiseWindow();
  void FocusFirstControl(CPropertyPage* page);
  void OnTabChanged(int page);
  void OnSheetHelp();
  void OnHelpButton();
  void ScreenshotLater(int page);

  NmSettingsStore m_store;
  CustomizationModel m_model{m_store};
  SheetBookkeeping m_bookkeeping{m_model, m_store};
  bool m_windowInitialised = false;
  bool m_windowExists = false;
  bool m_initialising = false;
  bool m_closedWhileInitialising = false;
  // The page on the screen, which the tab control is about to leave when it changes.
  int m_shownPage = 0;

  QTabWidget* m_tabs = nullptr;
  std::array<CPropertyPage*, kPageCount> m_pages = {};
  QPushButton* m_okButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QPushButton* m_helpButton = nullptr;
};
